// InputKeyboard reads keys from standard input: a terminal in raw mode, or the bytes of a pipe
// or file in scripted mode. Waits sleep in poll() until a byte or a signal arrives.
#ifndef TALVORX_PLATFORM_INPUT_KEYBOARD_H_
#define TALVORX_PLATFORM_INPUT_KEYBOARD_H_

#include <chrono>
#include <deque>
#include <functional>
#include <string>

#include "console/key_decoder.h"
#include "console/keyboard.h"
#include "platform/signals.h"

namespace talvorx {

class InputKeyboard : public Keyboard {
 public:
  // What the keyboard asks of the platform around a stop of the program.
  struct Hooks {
    // Ctrl+Z or SIGTSTP: hand the terminal back, stop, and take it again once continued.
    std::function<void()> suspend = nullptr;
    // SIGCONT after a stop from outside: take the terminal again and redraw.
    std::function<void()> resume = nullptr;
    // SIGWINCH: the window has a new size.
    std::function<void()> resize = nullptr;
    // True while keys must wait undelivered (the window is too small to show the screen).
    // Ctrl+C and Ctrl+Z still act at once.
    std::function<bool()> hold_keys = nullptr;
    // A key is handed to the program.
    std::function<void()> key_taken = nullptr;
  };

  // A lone Esc on a terminal is told from the start of a sequence by this pause.
  static constexpr std::chrono::milliseconds kEscTimeout{50};

  // Reads fd. signals may be null (then no signal ends a wait). typed_lines: fd is a terminal
  // that delivers the keys as lines the user has typed and ended with Enter.
  InputKeyboard(int fd, KeyInput input, SignalWatch* signals, Hooks hooks,
                bool typed_lines = false);

  std::string PollKey() override;
  // Throws RunEnd{1, "end of input"} when the input has ended and RunEnd{128 + signal} for
  // Ctrl+C on a terminal or a termination signal.
  std::string WaitKey() override;
  // With typed lines, the first key of a line; the rest of the line is dropped.
  std::string WaitAnswerKey() override;

 private:
  // Acts on the signals that arrived; throws RunEnd for a termination signal.
  void HandleSignals();
  // Stops the program (Ctrl+Z or SIGTSTP) until it is continued; the continue and any resize
  // meanwhile need no more, as the screen is drawn again at the size it has then.
  void Suspend();
  // The next decoded key, "" when none is ready or keys are held. Ctrl+C and Ctrl+Z on a
  // terminal act here.
  std::string NextKey();
  bool HoldingKeys() const { return hooks_.hold_keys && hooks_.hold_keys(); }
  // Reads the bytes that are there (one read) into the decoder.
  void ReadAvailable();
  // On a terminal, an Esc that waited long enough stands alone. Returns the time left to wait.
  std::chrono::milliseconds ResolveEsc();
  // Drops the keys up to the Enter that ends the line, as far as the line has arrived (a line
  // ended by the end-of-file key has no Enter).
  void DropRestOfLine();

  int fd_;
  KeyInput input_;
  SignalWatch* signals_;
  Hooks hooks_;
  KeyDecoder decoder_;
  // Keys decoded while keys are held, in the order typed.
  std::deque<std::string> held_;
  bool typed_lines_;
  bool ended_ = false;
  std::chrono::steady_clock::time_point last_byte_time_;
};

}  // namespace talvorx

#endif  // TALVORX_PLATFORM_INPUT_KEYBOARD_H_
