// Runs one of the programs in scripted mode for end-to-end tests: keys from a pipe, the plain
// transcript and the messages collected, the exit status told apart from a hang.
#ifndef TALVORX_TESTS_SCRIPTED_RUN_H_
#define TALVORX_TESTS_SCRIPTED_RUN_H_

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace talvorx {

struct Outcome {
  int status = -1;  // exit status, 128 + signal, or -1 when it had to be killed
  std::string out;
  std::string err;
};

struct ScriptedOptions {
  std::string program = TALVORX2_PROGRAM;
  // The folder the program starts in; the test's own when empty.
  std::string folder;
  // Closes the reading end of standard output before the program writes.
  bool close_output = false;
};

// Runs a program with input on standard input and collects stdout and stderr. A run that has
// not ended after 10 seconds is killed and reported with status -1.
inline Outcome RunScripted(const std::string& input, const ScriptedOptions& options = {}) {
  const bool close_output = options.close_output;
  int in[2], out[2], err[2];
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    for (const int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    signal(SIGPIPE, SIG_DFL);
    if (!options.folder.empty() && chdir(options.folder.c_str()) != 0) _exit(126);
    execl(options.program.c_str(), options.program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  if (close_output) close(out[0]);
  // The input is small enough for the pipe: written whole, then closed, which ends it.
  const ssize_t written = write(in[1], input.data(), input.size());
  (void)written;
  close(in[1]);

  Outcome run;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  pollfd streams[2] = {{close_output ? -1 : out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* texts[2] = {&run.out, &run.err};
  while ((streams[0].fd >= 0 || streams[1].fd >= 0) &&
         std::chrono::steady_clock::now() < deadline) {
    if (poll(streams, 2, 100) <= 0) continue;
    for (int k = 0; k < 2; ++k) {
      if (streams[k].revents == 0) continue;
      char bytes[4096];
      const ssize_t count = read(streams[k].fd, bytes, sizeof bytes);
      if (count > 0) {
        texts[k]->append(bytes, static_cast<size_t>(count));
      } else {
        close(streams[k].fd);
        streams[k].fd = -1;
      }
    }
  }
  for (const pollfd& stream : streams) {
    if (stream.fd >= 0) close(stream.fd);
  }
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) != pid) {
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return run;  // status -1: it did not end by itself
    }
    poll(nullptr, 0, 10);
  }
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

}  // namespace talvorx

#endif  // TALVORX_TESTS_SCRIPTED_RUN_H_
