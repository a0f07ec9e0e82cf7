// VtermHarness runs a program on a pseudo-terminal and reads its screen through libvterm, for
// end-to-end tests of what a user sees. Every wait has a timeout; the child is killed at the end.
#ifndef TALVORX_TESTS_VTERM_HARNESS_H_
#define TALVORX_TESTS_VTERM_HARNESS_H_

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/child_process.h"

namespace talvorx {

// True when a terminal mode is raw: no echo, no line editing, no signal keys.
inline bool InRawMode(const termios& mode) { return (mode.c_lflag & (ECHO | ICANON | ISIG)) == 0; }

class VtermHarness {
 public:
  explicit VtermHarness(int rows = 25, int columns = 80) : rows_(rows), columns_(columns) {
    vterm_ = vterm_new(rows, columns);
    vterm_set_utf8(vterm_, 1);  // without it UTF-8 is read as single bytes
    screen_ = vterm_obtain_screen(vterm_);
    static const VTermScreenCallbacks callbacks = {
        nullptr,  // damage
        nullptr,  // moverect
        nullptr,  // movecursor
        &VtermHarness::OnProperty,
        &VtermHarness::OnBell,
        nullptr,  // resize
        &VtermHarness::OnScrollback,
        nullptr,  // sb_popline
    };
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    vterm_output_set_callback(vterm_, &VtermHarness::OnOutput, this);
    vterm_screen_reset(screen_, 1);  // must follow the callbacks, or writing text crashes
  }
  ~VtermHarness() {
    Kill();
    vterm_free(vterm_);
  }
  VtermHarness(const VtermHarness&) = delete;
  VtermHarness& operator=(const VtermHarness&) = delete;

  // Sets a variable of the program's environment, before Spawn. TERM is xterm and LANG and
  // LC_ALL are C.UTF-8 unless set here.
  void SetEnv(const std::string& name, const std::string& value) {
    for (auto& variable : environment_) {
      if (variable.first == name) {
        variable.second = value;
        return;
      }
    }
    environment_.emplace_back(name, value);
  }
  // The folder the program starts in, before Spawn.
  void SetFolder(const std::string& folder) { folder_ = folder; }
  // Standard output on a pipe instead of the terminal, before Spawn; PipedOutput() has it.
  void PipeOutput() { pipe_output_ = true; }
  const std::string& PipedOutput() const { return piped_; }
  // Standard error on a pipe instead of the terminal, before Spawn; PipedErrors() has it.
  void PipeErrors() { pipe_errors_ = true; }
  const std::string& PipedErrors() const { return piped_errors_; }
  // The terminal is not the program's controlling terminal, before Spawn.
  void WithoutControllingTerminal() { controlling_terminal_ = false; }

  // Starts argv on a new terminal of rows x columns.
  bool Spawn(const std::vector<std::string>& argv) {
    ChildOptions options;
    options.argv = argv;
    options.environment = environment_;
    options.folder = folder_;
    options.input = ChildOptions::Stream::kTerminal;
    options.errors = pipe_errors_ ? ChildOptions::Stream::kPipe : ChildOptions::Stream::kTerminal;
    options.output = pipe_output_ ? ChildOptions::Stream::kPipe : ChildOptions::Stream::kTerminal;
    options.rows = rows_;
    options.columns = columns_;
    options.controlling_terminal = controlling_terminal_;
    if (!child_.Start(options)) return false;
    master_ = child_.terminal();
    pid_ = child_.pid();
    return true;
  }

  // The window changes size: the emulated terminal follows, and the kernel tells the program.
  void Resize(int rows, int columns) {
    Pump(0);
    rows_ = rows;
    columns_ = columns;
    vterm_set_size(vterm_, rows, columns);
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ioctl(master_, TIOCSWINSZ, &size);
  }

  // Types bytes as the terminal would send them ("\r" for Enter, "\x1b[A" for Up).
  void Send(const std::string& bytes) {
    size_t sent = 0;
    const auto end = Deadline(3000);
    while (sent < bytes.size() && std::chrono::steady_clock::now() < end) {
      const ssize_t count = write(master_, bytes.data() + sent, bytes.size() - sent);
      if (count > 0) {
        sent += static_cast<size_t>(count);
      } else if (count < 0 && errno != EAGAIN && errno != EINTR) {
        break;
      } else {
        Pump(10);
      }
    }
  }

  // Reads what the child wrote, waiting up to timeout_ms for the first bytes. Returns the count.
  size_t Pump(int timeout_ms) {
    size_t total = 0;
    ReadPipe();
    pollfd ready{master_, POLLIN, 0};
    while (master_ >= 0 && poll(&ready, 1, total > 0 ? 0 : timeout_ms) > 0) {
      ReadPipe();
      char bytes[4096];
      const ssize_t count = read(master_, bytes, sizeof bytes);
      if (count <= 0) {
        if (count < 0 && errno == EIO) ended_ = true;  // the child closed the terminal
        break;
      }
      raw_.append(bytes, static_cast<size_t>(count));
      Feed(bytes, static_cast<size_t>(count));
      total += static_cast<size_t>(count);
    }
    return total;
  }

  bool WaitUntil(const std::function<bool()>& done, int timeout_ms = 5000) {
    const auto end = Deadline(timeout_ms);
    while (!done()) {
      if (std::chrono::steady_clock::now() >= end || ended_) {
        Pump(0);
        return done();
      }
      Pump(20);
    }
    return true;
  }
  bool WaitForText(const std::string& text, int timeout_ms = 5000) {
    return WaitUntil([&] { return ScreenText().find(text) != std::string::npos; }, timeout_ms);
  }
  // Waits until no byte arrives for quiet_ms.
  void WaitQuiet(int quiet_ms = 100, int timeout_ms = 3000) {
    const auto end = Deadline(timeout_ms);
    while (std::chrono::steady_clock::now() < end && Pump(quiet_ms) > 0) {
    }
  }

  // Row 1..rows as UTF-8, trailing blanks removed.
  std::string Row(int row) const {
    std::string text;
    VTermPos position{row - 1, 0};
    for (position.col = 0; position.col < columns_; ++position.col) {
      VTermScreenCell cell;
      vterm_screen_get_cell(screen_, position, &cell);
      if (cell.chars[0] == 0) {
        text += ' ';
        continue;
      }
      if (cell.chars[0] == static_cast<uint32_t>(-1)) continue;  // right half of a wide glyph
      for (int k = 0; k < VTERM_MAX_CHARS_PER_CELL && cell.chars[k] != 0; ++k) {
        AppendUtf8(text, cell.chars[k]);
      }
    }
    return TrimRight(text);
  }
  std::string ScreenText() const {
    std::string text;
    for (int row = 1; row <= rows_; ++row) text += Row(row) + "\n";
    return text;
  }
  // Lines scrolled off the top, then the screen.
  std::string Transcript() const {
    std::string text;
    for (const std::string& line : scrollback_) text += line + "\n";
    return text + ScreenText();
  }
  // The cursor, 1-based.
  int CursorRow() const { return CursorPosition().row + 1; }
  int CursorColumn() const { return CursorPosition().col + 1; }
  bool CursorVisible() const { return cursor_visible_; }
  int Bells() const { return bells_; }
  // Feeds bytes to the emulated terminal directly, as if the child had written them; used to
  // probe the terminal state the child left behind.
  void Probe(const std::string& bytes) { vterm_input_write(vterm_, bytes.data(), bytes.size()); }
  // Every byte the child wrote.
  const std::string& Raw() const { return raw_; }
  pid_t pid() const { return pid_; }

  // The terminal mode as the child left it (master and slave share it).
  termios Mode() const {
    termios mode{};
    tcgetattr(master_, &mode);
    return mode;
  }

  // Waits for the child to end: its exit status, 128 + the signal that killed it, or -1 when it
  // is still running after timeout_ms.
  int WaitExit(int timeout_ms = 5000) {
    const auto end = Deadline(timeout_ms);
    while (pid_ > 0) {
      if (child_.Reap(&status_, &raw_status_)) {
        pid_ = -1;
        Pump(50);
        ReadPipe();
        break;
      }
      if (std::chrono::steady_clock::now() >= end) return -1;
      Pump(20);
    }
    return status_;
  }

  // The status as waitpid gave it, for WIFSIGNALED and WTERMSIG; valid once WaitExit returned it.
  int RawStatus() const { return raw_status_; }

  void Kill() {
    if (pid_ > 0) {
      kill(-pid_, SIGTERM);  // the child leads the terminal's process group
      if (WaitExit(1000) < 0 && pid_ > 0) child_.Kill();
      pid_ = -1;
    }
    child_.CloseTerminal();
    master_ = -1;
  }

 private:
  void ReadPipe() {
    char bytes[4096];
    ssize_t count;
    while (child_.output() >= 0 && (count = read(child_.output(), bytes, sizeof bytes)) > 0) {
      piped_.append(bytes, static_cast<size_t>(count));
    }
    while (child_.errors() >= 0 && (count = read(child_.errors(), bytes, sizeof bytes)) > 0) {
      piped_errors_.append(bytes, static_cast<size_t>(count));
    }
  }

  static std::chrono::steady_clock::time_point Deadline(int timeout_ms) {
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  }

  VTermPos CursorPosition() const {
    VTermPos position;
    vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
    return position;
  }

  // libvterm 0.1.4 spoils a UTF-8 character cut between two writes: an unfinished character at
  // the end of a chunk is held back for the next one.
  void Feed(const char* bytes, size_t count) {
    std::string data = held_ + std::string(bytes, count);
    held_.clear();
    const size_t length = data.size();
    size_t keep = 0;
    for (size_t back = 1; back <= 3 && back <= length; ++back) {
      const auto byte = static_cast<unsigned char>(data[length - back]);
      if ((byte & 0xC0) == 0x80) continue;
      const size_t needed = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
      if (needed > back) keep = back;
      break;
    }
    held_ = data.substr(length - keep);
    vterm_input_write(vterm_, data.data(), length - keep);
  }

  static void AppendUtf8(std::string& text, uint32_t code) {
    if (code < 0x80) {
      text += static_cast<char>(code);
    } else if (code < 0x800) {
      text += static_cast<char>(0xC0 | (code >> 6));
      text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      text += static_cast<char>(0xE0 | (code >> 12));
      text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      text += static_cast<char>(0xF0 | (code >> 18));
      text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  static std::string TrimRight(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }

  static int OnProperty(VTermProp property, VTermValue* value, void* user) {
    if (property == VTERM_PROP_CURSORVISIBLE) {
      static_cast<VtermHarness*>(user)->cursor_visible_ = value->boolean != 0;
    }
    return 1;
  }
  static int OnBell(void* user) {
    ++static_cast<VtermHarness*>(user)->bells_;
    return 1;
  }
  static int OnScrollback(int columns, const VTermScreenCell* cells, void* user) {
    std::string line;
    for (int k = 0; k < columns; ++k) {
      if (cells[k].chars[0] == 0) {
        line += ' ';
        continue;
      }
      for (int c = 0; c < VTERM_MAX_CHARS_PER_CELL && cells[k].chars[c] != 0; ++c) {
        AppendUtf8(line, cells[k].chars[c]);
      }
    }
    static_cast<VtermHarness*>(user)->scrollback_.push_back(TrimRight(line));
    return 1;
  }
  // Answers of the terminal (to status requests) and keys sent through libvterm go to the child.
  static void OnOutput(const char* bytes, size_t count, void* user) {
    auto* self = static_cast<VtermHarness*>(user);
    if (self->master_ >= 0) {
      const ssize_t ignored = write(self->master_, bytes, count);
      (void)ignored;
    }
  }

  int rows_;
  int columns_;
  ChildProcess child_;
  std::vector<std::pair<std::string, std::string>> environment_ = {
      {"TERM", "xterm"}, {"LANG", "C.UTF-8"}, {"LC_ALL", "C.UTF-8"}};
  bool pipe_output_ = false;
  bool pipe_errors_ = false;
  bool controlling_terminal_ = true;
  std::string folder_;
  std::string piped_;
  std::string piped_errors_;
  VTerm* vterm_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int master_ = -1;
  pid_t pid_ = -1;
  int status_ = -1;
  int raw_status_ = 0;
  bool ended_ = false;
  bool cursor_visible_ = true;
  int bells_ = 0;
  std::vector<std::string> scrollback_;
  std::string raw_;
  std::string held_;
};

}  // namespace talvorx

#endif  // TALVORX_TESTS_VTERM_HARNESS_H_
