#include "platform/platform.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>
#include <string>

#include "platform/input_keyboard.h"
#include "platform/raw_mode.h"
#include "console/run_end.h"
#include "platform/signals.h"
#include "platform/terminal_display.h"
#include "console/transcript.h"

namespace talvorx {

namespace {

constexpr int kNeededColumns = 80;
constexpr int kNeededRows = 25;

// Standard output as the displays write to it. The first failed write ends the run with a
// message; after that the output is dropped, so that restoring and ending cannot fail again.
class StandardOutput {
 public:
  void Write(std::string_view bytes) {
    if (failed_ || bytes.empty()) return;
    line_open_ = bytes.back() != '\n';
    while (!bytes.empty()) {
      const ssize_t written = write(STDOUT_FILENO, bytes.data(), bytes.size());
      if (written >= 0) {
        bytes.remove_prefix(static_cast<size_t>(written));
      } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
        pollfd ready{STDOUT_FILENO, POLLOUT, 0};
        poll(&ready, 1, -1);
      } else if (errno != EINTR) {
        failed_ = true;
        throw OutputEnd(std::string("cannot write to standard output: ") + std::strerror(errno));
      }
    }
  }

  // True when what was written last does not end with a line break.
  bool line_open() const { return line_open_; }

 private:
  bool failed_ = false;
  bool line_open_ = false;
};

// Throws RunEnd when the terminal on standard output is too small for the screen.
void CheckTerminalSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return;
  if (size.ws_col == 0 && size.ws_row == 0) return;  // the terminal does not say
  if (size.ws_col >= kNeededColumns && size.ws_row >= kNeededRows) return;
  throw OutputEnd("the terminal has " + std::to_string(size.ws_col) + " columns and " +
                  std::to_string(size.ws_row) + " rows; it needs at least " +
                  std::to_string(kNeededColumns) + " columns and " + std::to_string(kNeededRows) +
                  " rows");
}

class StandardPlatform : public Platform {
 public:
  StandardPlatform(bool input_is_terminal, bool output_is_terminal);
  ~StandardPlatform() override { Restore(); }

  Display& display() override { return *display_; }
  Keyboard& keyboard() override { return *keyboard_; }
  void Restore() override;

 private:
  // Hands the terminal back, stops until continued, and takes the terminal again.
  void Suspend();
  // Takes the terminal again after a stop from outside.
  void Resume();
  void TakeTerminal();

  StandardOutput output_;
  std::optional<SignalWatch> signals_;
  RawMode raw_mode_;
  std::optional<TerminalDisplay> terminal_display_;
  std::optional<Transcript> transcript_;
  Display* display_ = nullptr;
  std::optional<InputKeyboard> keyboard_;
  bool restored_ = false;
};

StandardPlatform::StandardPlatform(bool input_is_terminal, bool output_is_terminal) {
  const auto sink = [this](std::string_view bytes) { output_.Write(bytes); };
  if (output_is_terminal) {
    display_ = &terminal_display_.emplace(sink);
  } else {
    display_ = &transcript_.emplace(sink);
  }
  // Also without a terminal a signal ends the run through RunEnd, so that the end of the run is
  // handled as every other end (the print echo's last job included).
  signals_.emplace();
  const bool raw = input_is_terminal && raw_mode_.Enter(STDIN_FILENO);
  if (raw || output_is_terminal) {
    ArmCrashRestore(raw ? STDIN_FILENO : -1, raw_mode_.original(), output_is_terminal);
  }
  if (terminal_display_) terminal_display_->Begin();
  SignalWatch* watch = signals_ ? &*signals_ : nullptr;
  keyboard_.emplace(STDIN_FILENO, raw ? KeyInput::kTerminal : KeyInput::kScripted, watch,
                    InputKeyboard::Hooks{[this] { Suspend(); }, [this] { Resume(); }});
}

void StandardPlatform::TakeTerminal() {
  raw_mode_.Reenter();
  if (terminal_display_) terminal_display_->Redraw();
}

void StandardPlatform::Suspend() {
  if (terminal_display_) terminal_display_->End();
  raw_mode_.Leave();
  if (signals_) signals_->StopProcess();
  TakeTerminal();
}

void StandardPlatform::Resume() { TakeTerminal(); }

void StandardPlatform::Restore() {
  if (restored_) return;
  restored_ = true;
  try {
    if (terminal_display_) {
      terminal_display_->End();
    } else {
      transcript_->Flush();
      // The transcript's last line is ended as well, also when the run stopped at a question.
      if (output_.line_open()) output_.Write("\n");
    }
  } catch (const RunEnd&) {
    // Standard output is gone; the terminal mode is still put back below.
  }
  raw_mode_.Leave();
  DisarmCrashRestore();
  signals_.reset();
}

}  // namespace

std::unique_ptr<Platform> Platform::Open() {
  const bool output_is_terminal = isatty(STDOUT_FILENO) == 1;
  const bool input_is_terminal = isatty(STDIN_FILENO) == 1;
  if (output_is_terminal) CheckTerminalSize();
  // A closed pipe on standard output shows as a failed write, which ends the run with a message.
  signal(SIGPIPE, SIG_IGN);
  return std::make_unique<StandardPlatform>(input_is_terminal, output_is_terminal);
}

}  // namespace talvorx
