// RunningProgram starts one of the built programs in scripted mode with pipes for its keys and
// its transcript, for the end-to-end printer tests. Killed by its process id if still running
// when it goes out of scope.
#ifndef TALVORX_TESTS_CUPS_RUNNING_PROGRAM_H_
#define TALVORX_TESTS_CUPS_RUNNING_PROGRAM_H_

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <string_view>

namespace talvorx::testing_cups {

class RunningProgram {
 public:
  explicit RunningProgram(const std::string& path) {
    int keys[2];
    int transcript[2];
    if (pipe(keys) != 0) return;
    if (pipe(transcript) != 0) {
      close(keys[0]);
      close(keys[1]);
      return;
    }
    pid_ = fork();
    if (pid_ == 0) {
      dup2(keys[0], STDIN_FILENO);
      dup2(transcript[1], STDOUT_FILENO);
      close(keys[0]);
      close(keys[1]);
      close(transcript[0]);
      close(transcript[1]);
      execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(keys[0]);
    close(transcript[1]);
    keys_ = keys[1];
    transcript_ = transcript[0];
  }

  ~RunningProgram() {
    CloseKeys();
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (transcript_ >= 0) close(transcript_);
  }

  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  bool started() const { return pid_ > 0; }
  const std::string& output() const { return output_; }

  void Type(std::string_view keys) {
    if (keys_ >= 0) (void)!write(keys_, keys.data(), keys.size());
  }
  void CloseKeys() {
    if (keys_ >= 0) close(keys_);
    keys_ = -1;
  }
  void Signal(int signal_number) {
    if (pid_ > 0) kill(pid_, signal_number);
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
    for (;;) {
      ReadSome(20);
      if (waitpid(pid_, &status, WNOHANG) == pid_) break;
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        break;
      }
    }
    pid_ = -1;
    while (ReadSome(0)) {
    }
    return status;
  }

 private:
  bool ReadSome(int timeout_ms) {
    pollfd ready{transcript_, POLLIN, 0};
    if (poll(&ready, 1, timeout_ms) <= 0) return false;
    char buffer[4096];
    const ssize_t got = read(transcript_, buffer, sizeof(buffer));
    if (got <= 0) return false;
    output_.append(buffer, static_cast<size_t>(got));
    return true;
  }

  pid_t pid_ = -1;
  int keys_ = -1;
  int transcript_ = -1;
  std::string output_;
};

}  // namespace talvorx::testing_cups

#endif  // TALVORX_TESTS_CUPS_RUNNING_PROGRAM_H_
