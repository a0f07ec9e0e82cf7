// ChildProcess starts a program for the tests and benchmarks, its standard streams on pipes or
// on a new pseudo-terminal, with the signals as a shell gives them (every disposition at its
// default, nothing blocked) whatever the runner set, and no core files. It is killed and reaped
// when it goes out of scope.
#ifndef TALVORX_TESTS_CHILD_PROCESS_H_
#define TALVORX_TESTS_CHILD_PROCESS_H_

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace talvorx {

struct ChildOptions {
  enum class Stream { kPipe, kTerminal };

  std::vector<std::string> argv;
  // The folder the program starts in; the caller's own when empty.
  std::string folder;
  // Set in the child's environment.
  std::vector<std::pair<std::string, std::string>> environment;
  Stream input = Stream::kPipe;
  Stream output = Stream::kPipe;
  Stream errors = Stream::kPipe;
  // The size of the terminal, when a stream is on one.
  int rows = 25;
  int columns = 80;
  // False: the terminal is not the program's controlling terminal. It starts in a session of
  // its own that has none, as a program started by a daemon may, so that /dev/tty cannot be
  // opened.
  bool controlling_terminal = true;
};

class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess() {
    Kill();
    for (int* fd : {&terminal_, &input_, &output_, &errors_}) CloseFd(fd);
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Starts the program; false when it could not be started. The parent's ends of the pipes and
  // the terminal are non-blocking.
  bool Start(const ChildOptions& options) {
    using Stream = ChildOptions::Stream;
    const bool on_terminal = options.input == Stream::kTerminal ||
                             options.output == Stream::kTerminal ||
                             options.errors == Stream::kTerminal;
    int pipes[3][2] = {{-1, -1}, {-1, -1}, {-1, -1}};
    const Stream streams[3] = {options.input, options.output, options.errors};
    for (int k = 0; k < 3; ++k) {
      if (streams[k] == Stream::kPipe && pipe2(pipes[k], O_CLOEXEC) != 0) return false;
    }
    winsize size{};
    size.ws_row = static_cast<unsigned short>(options.rows);
    size.ws_col = static_cast<unsigned short>(options.columns);
    int detached_terminal = -1;  // the program's side of a terminal that does not control it
    if (on_terminal && options.controlling_terminal) {
      pid_ = forkpty(&terminal_, nullptr, nullptr, &size);
    } else {
      if (on_terminal && openpty(&terminal_, &detached_terminal, nullptr, nullptr, &size) != 0) {
        return false;
      }
      pid_ = fork();
    }
    if (pid_ < 0) return false;
    if (pid_ == 0) {
      if (detached_terminal >= 0) {
        setsid();
        for (int k = 0; k < 3; ++k) {
          if (streams[k] == Stream::kTerminal) dup2(detached_terminal, k);
        }
        close(detached_terminal);
        close(terminal_);
      }
      for (int k = 0; k < 3; ++k) {
        if (streams[k] == Stream::kPipe) dup2(pipes[k][k == 0 ? 0 : 1], k);
      }
      ResetSignals();
      const rlimit no_core_files{0, 0};  // tests that crash the program leave nothing behind
      setrlimit(RLIMIT_CORE, &no_core_files);
      for (const auto& [name, value] : options.environment) setenv(name.c_str(), value.c_str(), 1);
      if (!options.folder.empty() && chdir(options.folder.c_str()) != 0) _exit(126);
      std::vector<char*> args;
      for (const std::string& arg : options.argv) args.push_back(const_cast<char*>(arg.c_str()));
      args.push_back(nullptr);
      execvp(args[0], args.data());
      _exit(127);
    }
    on_terminal_ = on_terminal;
    if (detached_terminal >= 0) close(detached_terminal);
    for (int k = 0; k < 3; ++k) {
      if (streams[k] != Stream::kPipe) continue;
      close(pipes[k][k == 0 ? 0 : 1]);
      const int parent_end = pipes[k][k == 0 ? 1 : 0];
      fcntl(parent_end, F_SETFL, fcntl(parent_end, F_GETFL) | O_NONBLOCK);
      (k == 0 ? input_ : k == 1 ? output_ : errors_) = parent_end;
    }
    if (terminal_ >= 0) fcntl(terminal_, F_SETFL, fcntl(terminal_, F_GETFL) | O_NONBLOCK);
    // The parent must not die of a program that stops reading its input.
    signal(SIGPIPE, SIG_IGN);
    return true;
  }

  pid_t pid() const { return pid_; }
  // The parent's ends: the terminal's master side, and the pipes (-1 where there is none).
  int terminal() const { return terminal_; }
  int input() const { return input_; }
  int output() const { return output_; }
  int errors() const { return errors_; }
  void CloseInput() { CloseFd(&input_); }
  void CloseOutput() { CloseFd(&output_); }
  void CloseTerminal() { CloseFd(&terminal_); }

  // Reaps the child if it has ended: true then, with its status (exit status or 128 + signal)
  // and the raw wait status.
  bool Reap(int* status, int* raw_status = nullptr, rusage* usage = nullptr) {
    if (pid_ <= 0) return false;
    int wait_status = 0;
    rusage ignored{};
    if (wait4(pid_, &wait_status, WNOHANG, usage ? usage : &ignored) != pid_) return false;
    pid_ = -1;
    *status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
    if (raw_status) *raw_status = wait_status;
    return true;
  }

  // Kills the child (its whole process group on a terminal) and reaps it.
  void Kill(rusage* usage = nullptr) {
    if (pid_ <= 0) return;
    kill(on_terminal_ ? -pid_ : pid_, SIGKILL);
    rusage ignored{};
    wait4(pid_, nullptr, 0, usage ? usage : &ignored);
    pid_ = -1;
  }

 private:
  static void ResetSignals() {
    for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
      if (signal_number != SIGKILL && signal_number != SIGSTOP) signal(signal_number, SIG_DFL);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
  }
  static void CloseFd(int* fd) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }

  pid_t pid_ = -1;
  bool on_terminal_ = false;
  int terminal_ = -1;
  int input_ = -1;
  int output_ = -1;
  int errors_ = -1;
};

}  // namespace talvorx

#endif  // TALVORX_TESTS_CHILD_PROCESS_H_
