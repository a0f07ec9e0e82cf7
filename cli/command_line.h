// RunCommandLine is both programs' entry when they are given arguments: help, version and the
// identify, check, import and export subcommands, which read files and write plain text (only
// import writes files) and never open the terminal.
#ifndef TALVORX_CLI_COMMAND_LINE_H_
#define TALVORX_CLI_COMMAND_LINE_H_

#include <string>
#include <vector>

#include "edition/edition.h"

namespace talvorx {

// args are the arguments after the program name; returns the exit status.
int RunCommandLine(Edition edition, const std::vector<std::string>& args);

}  // namespace talvorx

#endif  // TALVORX_CLI_COMMAND_LINE_H_
