// Runs one of the programs in scripted mode for end-to-end tests and benchmarks: keys from a
// pipe, the plain transcript and the messages collected, the exit status told apart from a hang.
#ifndef TALVORX_TESTS_SCRIPTED_RUN_H_
#define TALVORX_TESTS_SCRIPTED_RUN_H_

#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

#include "tests/child_process.h"

namespace talvorx {

struct Outcome {
  int status = -1;  // exit status, 128 + signal, or -1 when it had to be killed
  std::string out;
  std::string err;
  rusage usage{};  // the program's resource use, from wait4
};

struct ScriptedOptions {
  std::string program = TALVORX2_PROGRAM;
  // The arguments after the program name.
  std::vector<std::string> arguments = {};
  // The folder the program starts in; the caller's own when empty.
  std::string folder;
  // Closes the reading end of standard output before the program writes.
  bool close_output = false;
  // A run that has not ended by then is killed and reported with status -1.
  std::chrono::seconds time_limit{10};
};

// Runs a program with input on standard input, written as the program takes it (so input of
// any size works), and collects stdout and stderr until the program ends.
inline Outcome RunScripted(const std::string& input, const ScriptedOptions& options = {}) {
  ChildProcess child;
  ChildOptions child_options;
  child_options.argv = {options.program};
  for (const std::string& argument : options.arguments) child_options.argv.push_back(argument);
  child_options.folder = options.folder;
  if (!child.Start(child_options)) return {};
  if (options.close_output) child.CloseOutput();

  Outcome run;
  const auto deadline = std::chrono::steady_clock::now() + options.time_limit;
  // Standard output, standard error, then standard input while keys are left to send.
  pollfd streams[3] = {
      {child.output(), POLLIN, 0}, {child.errors(), POLLIN, 0}, {child.input(), POLLOUT, 0}};
  std::string* texts[2] = {&run.out, &run.err};
  size_t sent = 0;
  const auto close_input = [&] {
    child.CloseInput();
    streams[2].fd = -1;
  };
  if (input.empty()) close_input();
  while ((streams[0].fd >= 0 || streams[1].fd >= 0) &&
         std::chrono::steady_clock::now() < deadline) {
    if (poll(streams, 3, 100) <= 0) continue;
    for (int k = 0; k < 2; ++k) {
      if (streams[k].revents == 0) continue;
      char bytes[65536];
      const ssize_t count = read(streams[k].fd, bytes, sizeof bytes);
      if (count > 0) {
        texts[k]->append(bytes, static_cast<size_t>(count));
      } else if (count == 0 || (errno != EAGAIN && errno != EINTR)) {
        streams[k].fd = -1;  // closed with the child
      }
    }
    if (streams[2].revents & POLLOUT) {
      const ssize_t count = write(streams[2].fd, input.data() + sent, input.size() - sent);
      if (count > 0) sent += static_cast<size_t>(count);
      if (sent == input.size()) close_input();  // the end of the input
    } else if (streams[2].revents != 0) {
      close_input();  // the program closed its input
    }
  }
  close_input();
  int status = -1;
  while (!child.Reap(&status, nullptr, &run.usage)) {
    if (std::chrono::steady_clock::now() >= deadline) {
      child.Kill(&run.usage);
      return run;  // status -1: it did not end by itself
    }
    poll(nullptr, 0, 10);
  }
  run.status = status;
  return run;
}

}  // namespace talvorx

#endif  // TALVORX_TESTS_SCRIPTED_RUN_H_
