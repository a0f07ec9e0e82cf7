// Runs one of the programs in scripted mode for end-to-end tests and benchmarks: keys from a
// pipe, the plain transcript and the messages collected, the exit status told apart from a hang.
#ifndef TALVORX_TESTS_SCRIPTED_RUN_H_
#define TALVORX_TESTS_SCRIPTED_RUN_H_

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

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
  int in[2], out[2], err[2];
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return {};
  std::vector<char*> argv{const_cast<char*>(options.program.c_str())};
  for (const std::string& argument : options.arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    for (const int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    signal(SIGPIPE, SIG_DFL);
    if (!options.folder.empty() && chdir(options.folder.c_str()) != 0) _exit(126);
    execv(options.program.c_str(), argv.data());
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  if (options.close_output) close(out[0]);
  fcntl(in[1], F_SETFL, fcntl(in[1], F_GETFL) | O_NONBLOCK);
  // The parent must not die of a program that stops reading its input.
  signal(SIGPIPE, SIG_IGN);

  Outcome run;
  const auto deadline = std::chrono::steady_clock::now() + options.time_limit;
  // Standard output, standard error, then standard input while keys are left to send.
  pollfd streams[3] = {{options.close_output ? -1 : out[0], POLLIN, 0},
                       {err[0], POLLIN, 0},
                       {in[1], POLLOUT, 0}};
  std::string* texts[2] = {&run.out, &run.err};
  size_t sent = 0;
  const auto close_input = [&] {
    if (streams[2].fd >= 0) close(streams[2].fd);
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
      } else {
        close(streams[k].fd);
        streams[k].fd = -1;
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
  for (int k = 0; k < 2; ++k) {
    if (streams[k].fd >= 0) close(streams[k].fd);
  }
  int status = 0;
  while (wait4(pid, &status, WNOHANG, &run.usage) != pid) {
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid, SIGKILL);
      wait4(pid, &status, 0, &run.usage);
      return run;  // status -1: it did not end by itself
    }
    poll(nullptr, 0, 10);
  }
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

}  // namespace talvorx

#endif  // TALVORX_TESTS_SCRIPTED_RUN_H_
