#include "app/program.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>
#include <new>

#include "console/console.h"
#include "dialogue/context.h"
#include "dialogue/hardcopy.h"
#include "dialogue/session_flow.h"
#include "platform/cups_printer.h"
#include "platform/platform.h"
#include "run/run_end.h"
#include "run/standard_streams.h"

namespace talvorx {

namespace {

RunEnd RunUntilEnd(SessionContext& context) {
  try {
    RunSession(context);
  } catch (const RunEnd& end) {
    return end;
  } catch (const std::bad_alloc&) {
    return InternalErrorEnd("out of memory");
  } catch (const std::exception& error) {
    return InternalErrorEnd(std::string("internal error: ") + error.what());
  }
}

}  // namespace

int RunProgram(Edition edition) {
  RunEnd end;
  std::string hardcopy_line;
  {
    std::unique_ptr<Platform> platform;
    try {
      // A closed standard output would lose the transcript: refused before the terminal is
      // touched, as the command line refuses it. A closed input is read as one that has ended.
      RefuseClosedStreams(/*reads_input=*/false);
      platform = Platform::Open();
    } catch (const RunEnd& refused) {
      end = refused;
    }
    if (platform) {
      Console console(platform->display(), platform->keyboard());
      if (Display* record = platform->record()) console.AddDisplay(record);
      CupsPrinter printer;
      Hardcopy hardcopy(console, printer,
                        [&platform](std::string_view text) { platform->ShowMessage(text); });
      SessionContext context(console, edition);
      context.hardcopy = &hardcopy;
      end = RunUntilEnd(context);
      hardcopy_line = hardcopy.Finish();
      // A session that ended well but lost some of its hardcopy says so by its status too.
      if (!hardcopy_line.empty() && end.exit_status == ToInt(ExitStatus::kSuccess)) {
        end.exit_status = ToInt(ExitStatus::kHardcopyFailed);
      }
      // What the screen shows already is not said twice on the same terminal.
      if (end.shown_on_console && platform->DrawsOn(STDERR_FILENO)) end.message.clear();
      platform->Restore();
    }
  }
  // Standard error is written only now, with the terminal handed back.
  if (!hardcopy_line.empty()) std::fprintf(stderr, "%s\n", hardcopy_line.c_str());
  if (!end.message.empty())
    std::fprintf(stderr, "%s: %s\n", ProgramName(edition), end.message.c_str());
  if (end.signal_number != 0) {
    std::fflush(nullptr);
    std::signal(end.signal_number, SIG_DFL);
    std::raise(end.signal_number);
  }
  return end.exit_status;
}

}  // namespace talvorx
