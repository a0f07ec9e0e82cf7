#include "platform/platform.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "console/transcript.h"
#include "platform/input_keyboard.h"
#include "platform/raw_mode.h"
#include "platform/signals.h"
#include "platform/terminal_charset.h"
#include "platform/terminal_display.h"
#include "run/run_end.h"

namespace talvorx {

namespace {

// A file descriptor as the displays write to it. The first failed write ends the run with a
// message; after that the output is dropped, so that restoring and ending cannot fail again.
class OutputStream {
 public:
  OutputStream(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}

  void Write(std::string_view bytes) {
    if (failed_ || bytes.empty() || fd_ < 0) return;
    line_open_ = bytes.back() != '\n';
    while (!bytes.empty()) {
      const ssize_t written = write(fd_, bytes.data(), bytes.size());
      if (written >= 0) {
        bytes.remove_prefix(static_cast<size_t>(written));
      } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
        pollfd ready{fd_, POLLOUT, 0};
        poll(&ready, 1, -1);
      } else if (errno != EINTR) {
        failed_ = true;
        throw OutputEnd("cannot write to " + name_ + ": " + std::strerror(errno));
      }
    }
  }

  // True when what was written last does not end with a line break.
  bool line_open() const { return line_open_; }

 private:
  int fd_;
  std::string name_;
  bool failed_ = false;
  bool line_open_ = false;
};

struct TerminalSize {
  int rows = 0;
  int columns = 0;
};

// 0 x 0 when the terminal does not say.
TerminalSize SizeOf(int fd) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0) return {};
  return {size.ws_row, size.ws_col};
}

// Throws RunEnd when the terminal is too small for the screen.
void CheckTerminalSize(int fd) {
  const TerminalSize size = SizeOf(fd);
  if (TerminalDisplay::Shows(size.rows, size.columns)) return;
  throw OutputEnd("the terminal has " + std::to_string(size.columns) + " columns and " +
                  std::to_string(size.rows) + " rows; it needs at least " +
                  std::to_string(TerminalDisplay::kLeastColumns) + " columns and " +
                  std::to_string(TerminalDisplay::kLeastRows) + " rows");
}

// The device of a terminal, or nothing when fd is not a terminal's.
std::optional<dev_t> TerminalDevice(int fd) {
  struct stat status {};
  if (fd < 0 || fstat(fd, &status) != 0 || !S_ISCHR(status.st_mode)) return std::nullopt;
  return status.st_rdev;
}

// A terminal that cannot be drawn on (an editor's shell buffer, a log): TERM=dumb.
bool DumbTerminal() {
  const char* term = std::getenv("TERM");
  return term != nullptr && std::strcmp(term, "dumb") == 0;
}

class StandardPlatform : public Platform {
 public:
  // screen_fd is the terminal to draw on, or -1 when standard output takes the transcript
  // alone; owns_screen_fd when it was opened for the run. typed_lines: the keys come from a
  // terminal as lines typed there, each key that answers on its own taking a line.
  StandardPlatform(bool input_is_terminal, int screen_fd, bool owns_screen_fd, bool typed_lines);
  ~StandardPlatform() override { Restore(); }
  // The display, the transcript and the keyboard hooks hold `this`: the platform stays where it
  // was made.
  StandardPlatform(const StandardPlatform&) = delete;
  StandardPlatform& operator=(const StandardPlatform&) = delete;

  Display& display() override { return *display_; }
  Display* record() override { return terminal_display_ && transcript_ ? &*transcript_ : nullptr; }
  Keyboard& keyboard() override { return *keyboard_; }
  void ShowMessage(std::string_view text) override;
  bool DrawsOn(int fd) const override;
  void Restore() override;

 private:
  // Hands the terminal back, stops until continued, and takes the terminal again.
  void Suspend();
  // Takes the terminal again after a stop from outside.
  void Resume();
  // Takes the terminal once the program is in its foreground; a job continued in the
  // background stops again, and a run asked to end leaves the terminal alone.
  void TakeTerminal();
  bool InForeground() const;
  bool Ending() const { return signals_ && signals_->termination_signal() != 0; }
  void FollowWindowSize();

  int screen_fd_;
  bool owns_screen_fd_;
  std::optional<dev_t> screen_device_;
  // The terminal that standard output writes the transcript to, when it is one.
  std::optional<dev_t> transcript_device_;
  OutputStream screen_output_;
  OutputStream standard_output_{STDOUT_FILENO, "standard output"};
  std::optional<SignalWatch> signals_;
  RawMode raw_mode_;
  std::optional<TerminalDisplay> terminal_display_;
  std::optional<Transcript> transcript_;
  Display* display_ = nullptr;
  std::optional<InputKeyboard> keyboard_;
  // The terminal is in the program's modes and shows its screen.
  bool terminal_taken_ = false;
  bool restored_ = false;
};

StandardPlatform::StandardPlatform(bool input_is_terminal, int screen_fd, bool owns_screen_fd,
                                   bool typed_lines)
    : screen_fd_(screen_fd),
      owns_screen_fd_(owns_screen_fd),
      screen_device_(TerminalDevice(screen_fd)),
      screen_output_(screen_fd, owns_screen_fd ? "the terminal" : "standard output") {
  if (screen_fd_ >= 0) {
    terminal_display_.emplace([this](std::string_view bytes) { screen_output_.Write(bytes); },
                              LocaleCharset());
    display_ = &*terminal_display_;
  }
  // Standard output takes the plain transcript unless it is the screen itself.
  if (screen_fd_ != STDOUT_FILENO) {
    // On the terminal the lines are typed on, they show already as typed.
    if (!display_) transcript_device_ = TerminalDevice(STDOUT_FILENO);
    const bool echoed =
        typed_lines && transcript_device_ && transcript_device_ == TerminalDevice(STDIN_FILENO);
    transcript_.emplace([this](std::string_view bytes) { standard_output_.Write(bytes); }, echoed);
    if (!display_) display_ = &*transcript_;
  }
  // Also without a terminal a signal ends the run through RunEnd, so that the end of the run is
  // handled as every other end (the print echo's last job included).
  signals_.emplace();
  // Keys are read raw only for a screen: keys from a terminal the program cannot draw on (no
  // /dev/tty) are read as typed lines, which the terminal echoes.
  const bool raw = input_is_terminal && screen_fd_ >= 0 && raw_mode_.Enter(STDIN_FILENO);
  if (raw || screen_fd_ >= 0) {
    static_assert(TerminalDisplay::kEmergencyReset.size() <= kMaxDisplayReset);
    ArmCrashRestore(raw ? STDIN_FILENO : -1, raw_mode_.original(), screen_fd_,
                    TerminalDisplay::kEmergencyReset);
  }
  if (terminal_display_) {
    const TerminalSize size = SizeOf(screen_fd_);
    terminal_display_->Begin(size.rows, size.columns);
  }
  terminal_taken_ = true;
  InputKeyboard::Hooks hooks;
  hooks.suspend = [this] { Suspend(); };
  hooks.resume = [this] { Resume(); };
  hooks.resize = [this] { FollowWindowSize(); };
  hooks.hold_keys = [this] { return terminal_display_ && !terminal_display_->showing(); };
  hooks.key_taken = [this] {
    if (terminal_display_) terminal_display_->ClearMessage();
  };
  keyboard_.emplace(STDIN_FILENO, raw ? KeyInput::kTerminal : KeyInput::kScripted, &*signals_,
                    std::move(hooks), typed_lines);
}

bool StandardPlatform::InForeground() const {
  const int fd = raw_mode_.fd() >= 0 ? raw_mode_.fd() : screen_fd_;
  if (fd < 0) return true;
  const pid_t foreground = tcgetpgrp(fd);
  return foreground < 0 || foreground == getpgrp();
}

void StandardPlatform::TakeTerminal() {
  while (!Ending() && !InForeground()) {
    signals_->TakeContinued();
    // A stop that does not happen (SIGTTOU ignored, or nobody left to continue the job) leaves
    // the terminal to be taken from the background.
    if (!signals_->StopForTerminal() || !signals_->TakeContinued()) break;
  }
  if (Ending()) return;
  raw_mode_.Reenter();
  terminal_taken_ = true;
  // The window may have changed while the program was stopped.
  FollowWindowSize();
}

void StandardPlatform::FollowWindowSize() {
  if (!terminal_display_ || !terminal_taken_) return;
  const TerminalSize size = SizeOf(screen_fd_);
  terminal_display_->Resize(size.rows, size.columns);
}

void StandardPlatform::Suspend() {
  if (terminal_taken_) {
    if (terminal_display_) terminal_display_->End();
    raw_mode_.Leave();
    terminal_taken_ = false;
  }
  signals_->StopProcess();
  TakeTerminal();
}

void StandardPlatform::Resume() { TakeTerminal(); }

void StandardPlatform::ShowMessage(std::string_view text) {
  if (!terminal_display_ || !terminal_taken_) return;
  terminal_display_->ShowMessage(text);
  terminal_display_->Flush();
}

bool StandardPlatform::DrawsOn(int fd) const {
  const std::optional<dev_t> device = TerminalDevice(fd);
  if (!device) return false;
  return terminal_display_ ? device == screen_device_ : device == transcript_device_;
}

void StandardPlatform::Restore() {
  if (restored_) return;
  restored_ = true;
  // A run that ends in the background (stopped from outside, then killed) leaves the terminal to
  // the shell that holds it: writing to it or setting its mode would only stop the program again.
  const bool foreground = InForeground();
  try {
    if (terminal_display_ && terminal_taken_ && foreground) terminal_display_->End();
  } catch (const RunEnd&) {
    // The terminal is gone; its mode is still put back below.
  }
  try {
    if (transcript_) {
      transcript_->Flush();
      // The transcript's last line is ended as well, also when the run stopped at a question.
      if (standard_output_.line_open()) standard_output_.Write("\n");
    }
  } catch (const RunEnd&) {
    // Standard output is gone.
  }
  if (foreground) raw_mode_.Leave();
  DisarmCrashRestore();
  signals_.reset();
  if (owns_screen_fd_) close(screen_fd_);
  owns_screen_fd_ = false;
}

}  // namespace

std::unique_ptr<Platform> Platform::Open() {
  const bool output_is_terminal = isatty(STDOUT_FILENO) == 1;
  const bool input_is_terminal = isatty(STDIN_FILENO) == 1;
  // A dumb terminal gets no screen: the plain transcript, and the keys as typed lines.
  const bool dumb = DumbTerminal();
  int screen_fd = -1;
  bool owns_screen_fd = false;
  if (dumb) {
    // No screen, no size check, no escape sequences.
  } else if (output_is_terminal) {
    screen_fd = STDOUT_FILENO;
  } else if (input_is_terminal) {
    // Keys from a terminal, output elsewhere: the screen goes to the terminal itself.
    screen_fd = open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
    owns_screen_fd = screen_fd >= 0;
  }
  if (screen_fd >= 0) {
    try {
      CheckTerminalSize(screen_fd);
    } catch (const RunEnd&) {
      if (owns_screen_fd) close(screen_fd);
      throw;
    }
  }
  // A closed pipe on standard output shows as a failed write, which ends the run with a message.
  signal(SIGPIPE, SIG_IGN);
  return std::make_unique<StandardPlatform>(input_is_terminal, screen_fd, owns_screen_fd,
                                            dumb && input_is_terminal);
}

}  // namespace talvorx
