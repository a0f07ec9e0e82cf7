// SignalWatch catches the signals that end, stop or continue the run. Its handlers only note the
// signal and wake the keyboard's wait; crash signals put the terminal back before the program dies.
#ifndef TALVORX_PLATFORM_SIGNALS_H_
#define TALVORX_PLATFORM_SIGNALS_H_

#include <termios.h>

#include <cstddef>
#include <string_view>

namespace talvorx {

class SignalWatch {
 public:
  // Installs the handlers, leaving alone a signal that the program was started with ignored.
  // Only one watch exists at a time.
  SignalWatch();
  // Puts back the actions that were found.
  ~SignalWatch();
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

  // Becomes readable when a signal arrives; Drain empties it again. The flags below are set
  // before the byte is written, so they can be read without draining.
  int wake_fd() const;
  void Drain();

  // The first of SIGINT, SIGTERM, SIGHUP and SIGQUIT that arrived, or 0. A second one while the
  // first is not yet handled ends the program at once, the terminal put back.
  int termination_signal() const;
  // A stop (SIGTSTP), a continue (SIGCONT) or a change of the window size (SIGWINCH) that
  // arrived since the last call.
  bool TakeStopRequest();
  bool TakeContinued();
  bool TakeResized();

  // Stops the process as the terminal's stop key would, returning once it is continued.
  void StopProcess();
  // Stops the process as a background job is stopped that wants its terminal (SIGTTOU),
  // returning once it is continued. False when SIGTTOU is ignored or blocked: then the terminal
  // can be used from the background.
  bool StopForTerminal();
};

// The most bytes a crash writes to hand back the display.
constexpr size_t kMaxDisplayReset = 64;

// What the crash handlers must undo: the terminal mode of tty_fd, and the display state of the
// terminal drawn on through display_fd by writing display_reset to it (each when its fd is 0 or
// more). The bytes are copied here, at most kMaxDisplayReset of them; the handlers use only write
// and tcsetattr.
void ArmCrashRestore(int tty_fd, const termios& original_mode, int display_fd,
                     std::string_view display_reset);
void DisarmCrashRestore();

}  // namespace talvorx

#endif  // TALVORX_PLATFORM_SIGNALS_H_
