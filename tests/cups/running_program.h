// RunningProgram starts one of the built programs in scripted mode with pipes for its keys and
// its transcript, for the end-to-end printer tests. Killed if still running when it goes out of
// scope.
#ifndef TALVORX_TESTS_CUPS_RUNNING_PROGRAM_H_
#define TALVORX_TESTS_CUPS_RUNNING_PROGRAM_H_

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <string_view>

#include "tests/child_process.h"

namespace talvorx::testing_cups {

class RunningProgram {
 public:
  explicit RunningProgram(const std::string& path) {
    ChildOptions options;
    options.argv = {path};
    started_ = child_.Start(options);
  }

  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  bool started() const { return started_; }
  const std::string& output() const { return output_; }
  // Standard error, as read by Wait.
  const std::string& errors() const { return errors_; }

  void Type(std::string_view keys) {
    if (child_.input() < 0) return;
    pollfd ready{child_.input(), POLLOUT, 0};
    while (!keys.empty() && poll(&ready, 1, 10000) > 0) {
      const ssize_t count = write(child_.input(), keys.data(), keys.size());
      if (count <= 0) break;
      keys.remove_prefix(static_cast<size_t>(count));
    }
  }
  void CloseKeys() { child_.CloseInput(); }
  void Signal(int signal_number) {
    if (child_.pid() > 0) kill(child_.pid(), signal_number);
  }

  // Reads the transcript until it contains text (true), or the program closes it or 10 s pass.
  bool ReadUntil(std::string_view text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (output_.find(text) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count()))) return false;
    }
    return true;
  }

  // Reads the rest of the transcript and waits for the end, at most 10 s before the program
  // is killed; returns the wait status.
  int Wait() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int status = 0;
    int wait_status = 0;
    for (;;) {
      ReadSome(20);
      if (child_.Reap(&status, &wait_status)) break;
      if (std::chrono::steady_clock::now() > deadline) {
        child_.Kill();
        wait_status = -1;
        break;
      }
    }
    while (ReadSome(0)) {
    }
    char buffer[4096];
    for (ssize_t got;
         child_.errors() >= 0 && (got = read(child_.errors(), buffer, sizeof buffer)) > 0;) {
      errors_.append(buffer, static_cast<size_t>(got));
    }
    return wait_status;
  }

 private:
  bool ReadSome(int timeout_ms) {
    pollfd ready{child_.output(), POLLIN, 0};
    if (ready.fd < 0 || poll(&ready, 1, timeout_ms) <= 0) return false;
    char buffer[4096];
    const ssize_t got = read(child_.output(), buffer, sizeof(buffer));
    if (got <= 0) return false;
    output_.append(buffer, static_cast<size_t>(got));
    return true;
  }

  ChildProcess child_;
  bool started_ = false;
  std::string output_;
  std::string errors_;
};

}  // namespace talvorx::testing_cups

#endif  // TALVORX_TESTS_CUPS_RUNNING_PROGRAM_H_
