// The program's exit statuses and RunEnd, which ends the run from wherever it is thrown: the
// program entry catches it, restores the terminal, prints the message (if any) on standard error
// and exits with the status. Every way a run ends is made by one of the makers below.
#ifndef TALVORX_RUN_RUN_END_H_
#define TALVORX_RUN_RUN_END_H_

#include <string>

namespace talvorx {

// What the exit status of either program means. The dialogue and the command line share them.
enum class ExitStatus : int {
  // Every end the dialogue describes; a command-line run without faults.
  kSuccess = 0,
  // The input ended while the program waited, the terminal or standard output cannot be used;
  // on the command line: an isolate line that was skipped, a database check that found an error.
  kFailure = 1,
  // A database file is missing, cannot be read or is too short.
  kDatabaseFile = 2,
  // A fault of the program itself.
  kInternalError = 3,
  // The dialogue ended as it describes, but some of its hardcopy could not be printed.
  kHardcopyFailed = 4,
  // import: the three files were written, but the summary of them could not be.
  kSummaryLost = 5,
  // The command line is not understood (EX_USAGE).
  kUsage = 64,
};

constexpr int ToInt(ExitStatus status) { return static_cast<int>(status); }

struct RunEnd {
  int exit_status = 0;
  // One line for standard error, without the line end; empty for the ends the dialogue itself
  // explains on the console.
  std::string message;
  // The signal that asked the run to stop, or 0. The entry raises it again once the terminal is
  // restored, so that the parent sees how the program ended.
  int signal_number = 0;
  // The console showed the message already: it is not written again to the terminal that
  // shows the screen, only to a standard error that goes elsewhere.
  bool shown_on_console = false;
};

// An end the dialogue itself explains: the closing stamp, a no to "IS THIS CORRECT?", ...
inline RunEnd DialogueEnd() { return RunEnd{ToInt(ExitStatus::kSuccess), "", 0}; }
// The keyboard input ended (or could not be read) while the program waited.
inline RunEnd InputEnd(std::string message = "end of input") {
  return RunEnd{ToInt(ExitStatus::kFailure), std::move(message), 0};
}
// A signal asked the run to stop; the entry raises it again after the terminal is restored.
inline RunEnd SignalEnd(int signal_number) {
  return RunEnd{128 + signal_number, "", signal_number};
}
// A database file is missing, unreadable or too short; the message names the cause and the file.
inline RunEnd DatabaseFileEnd(std::string message, bool shown_on_console = false) {
  return RunEnd{ToInt(ExitStatus::kDatabaseFile), std::move(message), 0, shown_on_console};
}
// The terminal or standard output cannot be used.
inline RunEnd OutputEnd(std::string message) {
  return RunEnd{ToInt(ExitStatus::kFailure), std::move(message), 0};
}
inline RunEnd InternalErrorEnd(std::string message) {
  return RunEnd{ToInt(ExitStatus::kInternalError), std::move(message), 0};
}

}  // namespace talvorx

#endif  // TALVORX_RUN_RUN_END_H_
