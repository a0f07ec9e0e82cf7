// identify on a database of 1,000 species x 200 tests (200,000 values, six times what the
// dialogue loads), whole processes run in turns on the same files: 100,000 generated isolates
// with --jobs 1 and --jobs N (N the processors this process may run on), against the bare
// test-major loop (bench/bare_identify.cpp) on the same files and lines. Each figure is the
// median of paired runs: elapsed and processor seconds, identify / yardstick, the speedup of N
// jobs, and the peak memory of each side, also over a tenth of the isolates: the peak grows with
// the database, not with the isolates.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/generated_database.h"
#include "bench/generated_isolates.h"
#include "bench/run_figures.h"

extern char** environ;

namespace talvorx {
namespace {

constexpr int kSpecies = 1000;
constexpr int kTests = 200;
constexpr int kIsolates = 100000;
constexpr int kPairedRuns = 3;

// The processors this process may run on, which may be fewer than the machine has.
int UsableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
  return static_cast<int>(std::thread::hardware_concurrency());
}

struct Measured {
  bool ok = false;
  double elapsed_s = 0.0;
  double processor_s = 0.0;
  double peak_mib = 0.0;
};

// Runs the program through talvorx_measured_run, its standard output to /dev/null (the writing
// costs every side the same, and a pipe read by this process would be a bottleneck of its own)
// and its standard error to err_file, whose last line gives processor time and peak memory.
Measured MeasuredRun(const std::vector<std::string>& program, const std::string& err_file) {
  std::vector<std::string> arguments = {MEASURED_RUN_PROGRAM};
  arguments.insert(arguments.end(), program.begin(), program.end());
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  Measured run;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return run;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return run;
  run.elapsed_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::ifstream in(err_file);
  std::stringstream err;
  err << in.rdbuf();
  const std::string text = err.str();
  const size_t at = text.rfind("measured: ");
  double kib = 0.0;
  if (at == std::string::npos ||
      std::sscanf(text.c_str() + at, "measured: %lf %lf", &run.processor_s, &kib) != 2) {
    return run;
  }
  run.peak_mib = kib / 1024.0;
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

struct Side {
  std::string name;
  std::vector<std::string> program;
  std::vector<Measured> runs;

  double MedianOf(double Measured::*figure) const {
    std::vector<double> values;
    for (const Measured& run : runs) values.push_back(run.*figure);
    return Median(values);
  }
};

void BM_LargeDatabaseIdentify(benchmark::State& state) {
  const int jobs = std::max(2, UsableProcessors());
  const GeneratedDatabase files(kSpecies, kTests);
  const std::string isolate_file = files.organism_file() + ".isolates";
  const std::string tenth_file = files.organism_file() + ".tenth";
  const std::string err_file = files.organism_file() + ".err";
  std::ofstream(isolate_file, std::ios::binary) << GeneratedIsolates(kIsolates, kTests);
  std::ofstream(tenth_file, std::ios::binary) << GeneratedIsolates(kIsolates / 10, kTests);

  const auto identify = [&](int jobs_given, const std::string& isolates) {
    return std::vector<std::string>{TALVORX2_PROGRAM,  "identify",
                                    "--files",         files.organism_file(),
                                    files.test_file(), files.probability_file(),
                                    "--format",        "csv",
                                    "--jobs",          std::to_string(jobs_given),
                                    isolates};
  };
  std::vector<Side> sides = {
      {"one_job", identify(1, isolate_file), {}},
      {"jobs", identify(jobs, isolate_file), {}},
      {"bare",
       {BARE_IDENTIFY_PROGRAM, files.organism_file(), files.test_file(), files.probability_file(),
        isolate_file},
       {}},
      {"one_job_tenth", identify(1, tenth_file), {}},
      {"jobs_tenth", identify(jobs, tenth_file), {}},
  };
  for (auto _ : state) {
    for (int k = 0; k < kPairedRuns; ++k) {
      for (Side& side : sides) {
        const Measured run = MeasuredRun(side.program, err_file);
        if (!run.ok) {
          state.SkipWithError((side.name + " did not do its work").c_str());
          return;
        }
        side.runs.push_back(run);
      }
    }
  }
  std::remove(isolate_file.c_str());
  std::remove(tenth_file.c_str());
  std::remove(err_file.c_str());
  const Side& one = sides[0];
  const Side& many = sides[1];
  const Side& bare = sides[2];
  state.counters["jobs"] = jobs;
  state.counters["one_job_s"] = one.MedianOf(&Measured::elapsed_s);
  state.counters["one_job_cpu_s"] = one.MedianOf(&Measured::processor_s);
  state.counters["jobs_s"] = many.MedianOf(&Measured::elapsed_s);
  state.counters["jobs_cpu_s"] = many.MedianOf(&Measured::processor_s);
  state.counters["bare_s"] = bare.MedianOf(&Measured::elapsed_s);
  state.counters["one_job/bare"] =
      one.MedianOf(&Measured::elapsed_s) / bare.MedianOf(&Measured::elapsed_s);
  const double speedup = one.MedianOf(&Measured::elapsed_s) / many.MedianOf(&Measured::elapsed_s);
  state.counters["speedup"] = speedup;
  state.counters["speedup_per_job"] = speedup / jobs;
  state.counters["isolates/s_one_job"] = kIsolates / one.MedianOf(&Measured::elapsed_s);
  state.counters["isolates/s_jobs"] = kIsolates / many.MedianOf(&Measured::elapsed_s);
  state.counters["one_job_MiB"] = one.MedianOf(&Measured::peak_mib);
  state.counters["jobs_MiB"] = many.MedianOf(&Measured::peak_mib);
  state.counters["bare_MiB"] = bare.MedianOf(&Measured::peak_mib);
  state.counters["one_job_tenth_MiB"] = sides[3].MedianOf(&Measured::peak_mib);
  state.counters["jobs_tenth_MiB"] = sides[4].MedianOf(&Measured::peak_mib);
}
BENCHMARK(BM_LargeDatabaseIdentify)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace talvorx
