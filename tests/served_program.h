// ServedProgram runs `serve --port 0` for the tests and benchmarks and reads the address it
// prints; the port it took is then known. The program is killed when the object goes, unless
// it was stopped before.
#ifndef TALVORX_TESTS_SERVED_PROGRAM_H_
#define TALVORX_TESTS_SERVED_PROGRAM_H_

#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/child_process.h"

namespace talvorx {

class ServedProgram {
 public:
  // Starts program serve --port 0 with arguments in folder (the caller's own when empty); false
  // when it ends or prints no address within a generous while.
  bool Start(const std::string& program, const std::vector<std::string>& arguments,
             const std::string& folder = "") {
    ChildOptions options;
    options.argv = {program, "serve", "--port", "0"};
    options.argv.insert(options.argv.end(), arguments.begin(), arguments.end());
    options.folder = folder;
    if (!child_.Start(options)) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (out_.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
      if (!ReadSome(child_.output(), &out_, 100) && !Alive()) break;
    }
    const std::string prefix = "serving on http://";
    const size_t line_end = out_.find('\n');
    if (out_.rfind(prefix, 0) != 0 || line_end == std::string::npos) return false;
    url_ = out_.substr(prefix.size() - 7, line_end - prefix.size() + 7);
    const size_t colon = url_.rfind(':');
    port_ = std::atoi(url_.c_str() + colon + 1);
    return port_ > 0;
  }

  int port() const { return port_; }
  // "http://127.0.0.1:PORT/", as printed.
  const std::string& url() const { return url_; }
  // The Host a page of this server sends.
  std::string host() const { return "localhost:" + std::to_string(port_); }
  pid_t pid() const { return child_.pid(); }

  // What the program wrote on standard error so far.
  std::string errors() {
    while (ReadSome(child_.errors(), &err_, 0)) {
    }
    return err_;
  }

  // Sends signal_number and waits for the end: the exit status (128 + a signal that killed it),
  // or -1 when it does not end within a generous while and has to be killed.
  int StopWith(int signal_number) {
    kill(child_.pid(), signal_number);
    return WaitForEnd();
  }

  // The exit status once the program ends of itself; -1 as above.
  int WaitForEnd() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int status = -1;
    while (std::chrono::steady_clock::now() < deadline) {
      errors();
      if (child_.Reap(&status)) return status;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    child_.Kill();
    return -1;
  }

 private:
  bool Alive() {
    int status = 0;
    return !child_.Reap(&status);
  }

  // Appends what fd has within wait_ms; false when nothing came.
  static bool ReadSome(int fd, std::string* text, int wait_ms) {
    if (fd < 0) return false;
    pollfd readable{fd, POLLIN, 0};
    if (poll(&readable, 1, wait_ms) <= 0) return false;
    char bytes[4096];
    const ssize_t count = read(fd, bytes, sizeof bytes);
    if (count <= 0) return false;
    text->append(bytes, static_cast<size_t>(count));
    return true;
  }

  ChildProcess child_;
  std::string out_;
  std::string err_;
  std::string url_;
  int port_ = 0;
};

// Room for the descriptors of many connections at once in the test itself.
inline void RaiseOwnDescriptorLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

}  // namespace talvorx

#endif  // TALVORX_TESTS_SERVED_PROGRAM_H_
