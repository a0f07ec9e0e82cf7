// Runs a program on a pseudo-terminal of 80 x 25 (or with pipes, in scripted mode) for the
// session benchmarks: types the keys once a text has appeared, collects every byte written,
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

// Scripted mode: keys on a pipe, standard output collected.
inline ProgramRun RunWithPipes(const std::string& program, const std::string& keys) {
  int in[2], out[2];
  ProgramRun run;
  if (pipe(in) != 0 || pipe(out) != 0) return run;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    const int null_device = open("/dev/null", O_WRONLY);
    dup2(null_device, STDERR_FILENO);
    for (const int fd : {in[0], in[1], out[0], out[1], null_device}) close(fd);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  fcntl(in[1], F_SETFL, fcntl(in[1], F_GETFL) | O_NONBLOCK);
  size_t sent = 0;
  bool input_open = true;
  const auto close_input = [&] {
    if (input_open) close(in[1]);
    input_open = false;
  };
  if (keys.empty()) close_input();
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  bool output_open = true;
  while (output_open && std::chrono::steady_clock::now() < end) {
    pollfd streams[2] = {{out[0], POLLIN, 0}, {input_open ? in[1] : -1, POLLOUT, 0}};
    if (poll(streams, 2, 100) <= 0) continue;
    if (streams[0].revents) {
      char bytes[65536];
      const ssize_t count = read(out[0], bytes, sizeof bytes);
      if (count > 0) {
        run.output.append(bytes, static_cast<size_t>(count));
      } else {
        output_open = false;
      }
    }
    if (streams[1].revents & POLLOUT) {
      const ssize_t count = write(in[1], keys.data() + sent, keys.size() - sent);
      if (count > 0) sent += static_cast<size_t>(count);
      if (sent == keys.size()) close_input();
    } else if (streams[1].revents) {
      close_input();  // the program closed its input: it needs no more keys
    }
  }
  close_input();
  close(out[0]);
  if (output_open) kill(pid, SIGKILL);
  int status = 0;
  if (wait4(pid, &status, 0, &run.usage) == pid && !output_open) run.status = status;
  return run;
}

}  // namespace talvorx

#endif  // TALVORX_BENCH_PTY_RUN_H_
