// Runs a program on a pseudo-terminal of 80 x 25 for the session benchmarks (scripted runs use
// tests/scripted_run.h): types the keys once a text has appeared, collects every byte written,
// and reports the child's resource use from wait4. Every run has a time limit.
#ifndef TALVORX_BENCH_PTY_RUN_H_
#define TALVORX_BENCH_PTY_RUN_H_

#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>

#include "tests/child_process.h"

namespace talvorx {

struct ProgramRun {
  std::string output;
  int status = -1;  // from wait4; -1 when it had to be killed
  rusage usage{};
};

class PtyRun {
 public:
  explicit PtyRun(const std::string& program) {
    ChildOptions options;
    options.argv = {program};
    options.environment = {{"TERM", "xterm"}, {"LC_ALL", "C.UTF-8"}};
    options.input = options.output = options.errors = ChildOptions::Stream::kTerminal;
    if (child_.Start(options)) {
      pid_ = child_.pid();
      master_ = child_.terminal();
    }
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
    if (!ended_) {
      child_.Kill(&run.usage);
    } else {
      int status = 0;
      int wait_status = 0;
      while (!child_.Reap(&status, &wait_status, &run.usage)) poll(nullptr, 0, 1);
      run.status = wait_status;
    }
    pid_ = -1;
    run.output = output_;
    return run;
  }

 private:
  ChildProcess child_;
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
