// Runs a program with its standard output to /dev/null and takes its elapsed and processor time:
// the writing costs every side the same, and a pipe read by the benchmark would be a bottleneck
// of its own.
#ifndef TALVORX_BENCH_RUN_TO_NULL_H_
#define TALVORX_BENCH_RUN_TO_NULL_H_

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/run_figures.h"

extern char** environ;

namespace talvorx {

struct Run {
  bool ok = false;
  double elapsed_s = 0.0;
  double processor_s = 0.0;
};

// arguments[0] is the program's path.
inline Run RunToNull(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  Run run;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return run;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return run;
  run.elapsed_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.processor_s = ProcessorSeconds(usage);
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

}  // namespace talvorx

#endif  // TALVORX_BENCH_RUN_TO_NULL_H_
