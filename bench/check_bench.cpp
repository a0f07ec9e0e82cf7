// check against its yardstick, whole processes run in turns on the same files: generated
// databases of 32767 x 1 (the most species check accepts), 3276 x 10 and 181 x 181, against the
// bare loop (bench/bare_pairs.cpp) that compares every pair of species on every test. Each
// figure is the median of paired runs: processor time as check / yardstick, and the peak memory
// of each (wait4 ru_maxrss). Both run through talvorx_measured_run, so that the benchmark's own
// memory is not counted into theirs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/generated_database.h"
#include "bench/run_figures.h"
#include "tests/scripted_run.h"

namespace talvorx {
namespace {

constexpr int kPairedRuns = 5;

// The processor seconds and peak KiB the last line of standard error reports; false without it.
bool Measured(const std::string& err, double* seconds, double* kib) {
  const size_t start = err.rfind("measured: ");
  return start != std::string::npos &&
         std::sscanf(err.c_str() + start, "measured: %lf %lf", seconds, kib) == 2;
}

// Arguments: species, tests.
void BM_CheckAgainstBarePairLoop(benchmark::State& state) {
  const int species = static_cast<int>(state.range(0));
  const int tests = static_cast<int>(state.range(1));
  const GeneratedDatabase files(species, tests);
  ScriptedOptions check;
  check.program = MEASURED_RUN_PROGRAM;
  check.arguments = {TALVORX2_PROGRAM,      "check",           "--files",
                     files.organism_file(), files.test_file(), files.probability_file()};
  check.time_limit = std::chrono::seconds(300);
  ScriptedOptions bare = check;
  bare.arguments = {BARE_PAIRS_PROGRAM, files.organism_file(), files.test_file(),
                    files.probability_file()};
  const std::string summary =
      std::to_string(species) + " species, " + std::to_string(tests) + " test";

  std::vector<double> check_s, bare_s, check_mib, bare_mib;
  for (auto _ : state) {
    for (int k = 0; k < kPairedRuns; ++k) {
      for (const ScriptedOptions* side : {&check, &bare}) {
        const Outcome run = RunScripted("", *side);
        double seconds = 0.0;
        double kib = 0.0;
        if (run.status != 0 || run.out.find(summary) == std::string::npos ||
            !Measured(run.err, &seconds, &kib)) {
          state.SkipWithError((side->arguments[0] + " did not do its work: " + run.err).c_str());
          return;
        }
        (side == &check ? check_s : bare_s).push_back(seconds);
        (side == &check ? check_mib : bare_mib).push_back(kib / 1024.0);
      }
    }
  }
  state.counters["check_s"] = Median(check_s);
  state.counters["bare_s"] = Median(bare_s);
  state.counters["ratio"] = Median(check_s) / Median(bare_s);
  state.counters["check_MiB"] = *std::max_element(check_mib.begin(), check_mib.end());
  state.counters["bare_MiB"] = Median(bare_mib);
}
BENCHMARK(BM_CheckAgainstBarePairLoop)
    ->ArgNames({"species", "tests"})
    ->Args({32767, 1})
    ->Args({3276, 10})
    ->Args({181, 181})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace talvorx
