// identify --jobs N against --jobs 1, whole processes run in turns on the same files: 300,000
// generated isolates on a generated 434 x 52 database, N the processors this process may run
// on (at least 2). Each figure is the median of paired runs of elapsed time; the goal is a
// speedup of at least 0.75 N, so the speedup is also given divided by N. Beside it, the peak
// memory of identify --jobs N over isolates of a megabyte a line, against the input's size:
// the chunks between reading and writing hold a bounded part of it whatever N.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench/generated_database.h"
#include "bench/generated_isolates.h"
#include "bench/run_figures.h"
#include "bench/run_to_null.h"
#include "bench/usable_processors.h"
#include "cli/options.h"
#include "tests/scripted_run.h"

namespace talvorx {
namespace {

constexpr int kIsolates = 300000;
constexpr int kPairedRuns = 3;

// Arguments: the format, as OutputFormat numbers it.
void BM_JobsAgainstOneJob(benchmark::State& state) {
  const char* format = state.range(0) == static_cast<int>(OutputFormat::kJson) ? "json" : "csv";
  const int jobs = std::max(2, UsableProcessors());
  const GeneratedDatabase files(434, 52);
  const std::string isolate_file = files.organism_file() + ".isolates";
  std::ofstream(isolate_file, std::ios::binary) << GeneratedIsolates(kIsolates, 52);

  std::vector<std::string> one = {TALVORX2_PROGRAM,  "identify",
                                  "--files",         files.organism_file(),
                                  files.test_file(), files.probability_file(),
                                  "--format",        format,
                                  "--jobs",          "1",
                                  isolate_file};
  std::vector<std::string> many = one;
  many[9] = std::to_string(jobs);

  std::vector<double> one_s, many_s, many_processor_s;
  for (auto _ : state) {
    for (int k = 0; k < kPairedRuns; ++k) {
      for (const std::vector<std::string>* side : {&one, &many}) {
        const Run run = RunToNull(*side);
        if (!run.ok) {
          state.SkipWithError("identify did not do its work");
          return;
        }
        if (side == &one) {
          one_s.push_back(run.elapsed_s);
        } else {
          many_s.push_back(run.elapsed_s);
          many_processor_s.push_back(run.processor_s);
        }
      }
    }
  }
  std::remove(isolate_file.c_str());
  const double speedup = Median(one_s) / Median(many_s);
  state.counters["jobs"] = jobs;
  state.counters["one_job_s"] = Median(one_s);
  state.counters["jobs_s"] = Median(many_s);
  state.counters["jobs_processor_s"] = Median(many_processor_s);
  state.counters["speedup"] = speedup;
  state.counters["speedup_per_job"] = speedup / jobs;
}
BENCHMARK(BM_JobsAgainstOneJob)
    ->ArgName("format")
    ->Arg(static_cast<int>(OutputFormat::kCsv))
    ->Arg(static_cast<int>(OutputFormat::kJson))
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

constexpr int kLongIsolates = 192;
constexpr size_t kLongLineBytes = 1000000;

// The generated isolates with their results spread out by blanks to kLongLineBytes a line.
std::string LongIsolates(int isolates, int tests) {
  const std::string lines = GeneratedIsolates(isolates, tests);
  std::string text;
  for (size_t start = 0; start < lines.size();) {
    const size_t end = lines.find('\n', start);
    const size_t comma = lines.find(',', start);
    text.append(lines, start, comma + 1 - start);
    const size_t blanks = (kLongLineBytes - (comma + 1 - start)) / tests - 1;
    for (size_t j = comma + 1; j < end; ++j) {
      text += lines[j];
      text.append(blanks, ' ');
    }
    text += '\n';
    start = end + 1;
  }
  return text;
}

// The peak KiB that talvorx_measured_run reports as the last line of standard error; false
// without it.
bool PeakKiB(const std::string& err, double* kib) {
  const size_t start = err.rfind("measured: ");
  double seconds = 0.0;
  return start != std::string::npos &&
         std::sscanf(err.c_str() + start, "measured: %lf %lf", &seconds, kib) == 2;
}

// Arguments: N of --jobs. The largest peak resident set (wait4 ru_maxrss, through
// talvorx_measured_run) of 3 runs of identify --format csv over kLongIsolates lines of a
// megabyte on a generated 434 x 52 database, and that peak against the input's size.
void BM_PeakMemoryOfJobs(benchmark::State& state) {
  const int jobs = static_cast<int>(state.range(0));
  const GeneratedDatabase files(434, 52);
  const std::string isolate_file = files.organism_file() + ".long-isolates";
  const std::string isolates = LongIsolates(kLongIsolates, 52);
  std::ofstream(isolate_file, std::ios::binary) << isolates;
  ScriptedOptions identify;
  identify.program = MEASURED_RUN_PROGRAM;
  identify.arguments = {TALVORX2_PROGRAM,  "identify",
                        "--files",         files.organism_file(),
                        files.test_file(), files.probability_file(),
                        "--format",        "csv",
                        "--jobs",          std::to_string(jobs),
                        isolate_file};
  identify.time_limit = std::chrono::seconds(300);

  double peak_kib = 0.0;
  for (auto _ : state) {
    for (int k = 0; k < 3; ++k) {
      const Outcome run = RunScripted("", identify);
      double kib = 0.0;
      if (run.status != 0 ||
          run.out.find("ISOLATE-" + std::to_string(kLongIsolates) + ",") == std::string::npos ||
          !PeakKiB(run.err, &kib)) {
        state.SkipWithError(("identify did not do its work: " + run.err).c_str());
        break;
      }
      peak_kib = std::max(peak_kib, kib);
    }
  }
  std::remove(isolate_file.c_str());
  const double input_mib = static_cast<double>(isolates.size()) / (1 << 20);
  state.counters["jobs"] = jobs;
  state.counters["input_MiB"] = input_mib;
  state.counters["peak_MiB"] = peak_kib / 1024.0;
  state.counters["peak_per_input"] = peak_kib / 1024.0 / input_mib;
}
BENCHMARK(BM_PeakMemoryOfJobs)
    ->ArgName("jobs")
    ->Arg(1)
    ->Arg(16)
    ->Arg(64)
    ->Arg(256)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace talvorx
