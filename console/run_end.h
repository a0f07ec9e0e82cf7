// RunEnd ends the run from wherever it is thrown: the program entry catches it, restores the
// terminal, prints the message (if any) on standard error and exits with the status.
#ifndef TALVORX_CONSOLE_RUN_END_H_
#define TALVORX_CONSOLE_RUN_END_H_

#include <string>

namespace talvorx {

struct RunEnd {
  int exit_status = 0;
  // One line for standard error, without the line end; empty for the ends the dialogue itself
  // explains on the console.
  std::string message;
  // The signal that asked the run to stop, or 0. The entry raises it again once the terminal is
  // restored, so that the parent sees how the program ended.
  int signal_number = 0;
};

}  // namespace talvorx

#endif  // TALVORX_CONSOLE_RUN_END_H_
