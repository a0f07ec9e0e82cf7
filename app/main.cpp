// The entry of both programs; the build fixes the edition (TALVORX_EDITION). Without arguments
// the interactive program runs; with `serve` first, the web server; with other arguments, the
// command line's subcommands.
#include <string>
#include <vector>

#include "app/program.h"
#include "cli/command_line.h"
#include "cli/options.h"
#include "run/standard_streams.h"
#include "web/serve.h"

int main(int argc, char** argv) {
  // Before anything opens a file: a closed standard descriptor would hand its number to it.
  talvorx::OpenClosedStandardStreams();
  constexpr talvorx::Edition kEdition = talvorx::Edition::TALVORX_EDITION;
  if (argc <= 1) return talvorx::RunProgram(kEdition);
  if (std::string(argv[1]) == "serve") {
    return talvorx::RunServe(kEdition, std::vector<std::string>(argv + 2, argv + argc),
                             talvorx::UsageText(talvorx::ProgramName(kEdition)));
  }
  return talvorx::RunCommandLine(kEdition, std::vector<std::string>(argv + 1, argv + argc));
}
