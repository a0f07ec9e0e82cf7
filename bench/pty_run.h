// Runs a program on a pseudo-terminal of 80 x 25 for the session benchmarks (scripted runs use
// tests/scripted_run.h): types the keys once a text has appeared, collects every byte written,
// and reports the child's resource use from wait4. Every run has a time limit.
#ifndef TALVORX_BENCH_PTY_RUN_H_
#define TALVORX_BENCH_PTY_RUN_H_

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>

namespace talvorx {

struct ProgramRun {
  std::string output;
  int status = -1;  // from wait4; -1 when it had to be killed
  rusage usage{};
};

class PtyRun {
 public:
  explicit PtyRun(const std::string& program) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      setenv("TERM", "xterm", 1);
      setenv("LC_ALL", "C.UTF-8", 1);
      execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    if (master_ >= 0) fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  }
  ~PtyRun() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }
  PtyRun(const PtyRun&) = delete;
  PtyRun& operator=(const PtyRun&) = delete;

  pid_t pid() const { return pid_; }
  const std::string& output() const { return output_; }

  // Reads and writes until done() holds, the child ends or timeout_ms pass. Keys are written as
  // the terminal takes them, so that a long script never blocks the child's output.
  bool PumpUntil(const std::function<bool()>& done, int timeout_ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!done()) {
      if (ended_ || std::chrono::steady_clock::now() >= end) return done();
      pollfd ready{master_, static_cast<short>(POLLIN | (to_send_.empty() ? 0 : POLLOUT)), 0};
      if (poll(&ready, 1, 20) <= 0) continue;
      if (ready.revents & POLLIN) {
        char bytes[65536];
        const ssize_t count = read(master_, bytes, sizeof bytes);
        if (count > 0) output_.append(bytes, static_cast<size_t>(count));
        if (count < 0 && errno == EIO) ended_ = true;
      } else if (ready.revents & (POLLHUP | POLLERR)) {
        ended_ = true;
      }
      if ((ready.revents & POLLOUT) && !to_send_.empty()) {
        const ssize_t count = write(master_, to_send_.data(), to_send_.size());
        if (count > 0) to_send_.erase(0, static_cast<size_t>(count));
      }
    }
    return true;
  }
  bool WaitForText(const std::string& text, int timeout_ms = 10000) {
    return PumpUntil([&] { return output_.find(text) != std::string::npos; }, timeout_ms);
  }
  void Send(const std::string& keys) { to_send_ += keys; }

  // Reads until the child ends (or kills it after timeout_ms) and reaps it.
  ProgramRun Finish(int timeout_ms = 60000) {
    PumpUntil([] { return false; }, timeout_ms);
    ProgramRun run;
    if (!ended_) kill(pid_, SIGKILL);
    int status = 0;
    if (wait4(pid_, &status, 0, &run.usage) == pid_ && ended_) run.status = status;
    pid_ = -1;
    run.output = output_;
    return run;
  }

 private:
  pid_t pid_ = -1;
  int master_ = -1;
  bool ended_ = false;
  std::string output_;
  std::string to_send_;
};

// Nanoseconds the process has spent on a processor so far (the first field of schedstat).
inline long long CpuNanoseconds(pid_t pid) {
  std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
  long long nanoseconds = -1;
  schedstat >> nanoseconds;
  return nanoseconds;
}

}  // namespace talvorx

#endif  // TALVORX_BENCH_PTY_RUN_H_
