// Runs a program and reports its processor time and peak memory from wait4, as the last line of
// standard error: "measured: SECONDS KIB". The program is started from this small process, not
// from the benchmark: Linux counts the memory a process had when it was forked into the peak of
// the program that it then runs, and the benchmark holds the whole output of the runs before.
//
// usage: talvorx_measured_run PROGRAM [ARGUMENTS...]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: talvorx_measured_run PROGRAM [ARGUMENTS...]\n");
    return 64;
  }
  const pid_t child = fork();
  if (child < 0) return 3;
  if (child == 0) {
    execv(argv[1], argv + 1);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) return 3;
  const double seconds = double(usage.ru_utime.tv_sec) + usage.ru_utime.tv_usec / 1e6 +
                         double(usage.ru_stime.tv_sec) + usage.ru_stime.tv_usec / 1e6;
  std::fprintf(stderr, "measured: %.6f %ld\n", seconds, usage.ru_maxrss);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
