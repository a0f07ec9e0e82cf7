// identify against its yardstick, whole processes run in turns on the same files: 100,000
// generated isolates on a generated 434 x 52 database (the shape of row 21), in csv and json,
// against the bare test-major loop (bench/bare_identify.cpp) that reads the same files and lines
// and prints each isolate's best match and its scores. Each figure is the median of paired runs
// and is given as identify / yardstick.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "bench/generated_database.h"
#include "bench/generated_isolates.h"
#include "bench/run_figures.h"
#include "cli/options.h"
#include "tests/scripted_run.h"

namespace talvorx {
namespace {

constexpr int kIsolates = 100000;
constexpr int kPairedRuns = 5;

// Arguments: the format (1 csv, 2 json).
void BM_IdentifyAgainstBareLoop(benchmark::State& state) {
  const char* format = state.range(0) == static_cast<int>(OutputFormat::kJson) ? "json" : "csv";
  const GeneratedDatabase files(434, 52);
  const std::string isolate_file = files.organism_file() + ".isolates";
  std::ofstream(isolate_file, std::ios::binary) << GeneratedIsolates(kIsolates, 52);
  const std::string last_strain = "ISOLATE-" + std::to_string(kIsolates);

  ScriptedOptions identify;
  identify.program = TALVORX2_PROGRAM;
  identify.arguments = {
      "identify", "--files", files.organism_file(), files.test_file(), files.probability_file(),
      "--format", format,    isolate_file};
  identify.time_limit = std::chrono::seconds(300);
  ScriptedOptions bare = identify;
  bare.program = BARE_IDENTIFY_PROGRAM;
  bare.arguments = {files.organism_file(), files.test_file(), files.probability_file(),
                    isolate_file};

  std::vector<double> identify_s, bare_s;
  for (auto _ : state) {
    for (int k = 0; k < kPairedRuns; ++k) {
      for (const ScriptedOptions* side : {&identify, &bare}) {
        const Outcome run = RunScripted("", *side);
        if (run.status != 0 || run.out.find(last_strain) == std::string::npos) {
          state.SkipWithError((side->program + " did not do its work: " + run.err).c_str());
          return;
        }
        (side == &identify ? identify_s : bare_s).push_back(ProcessorSeconds(run.usage));
      }
    }
  }
  std::remove(isolate_file.c_str());
  state.counters["identify_s"] = Median(identify_s);
  state.counters["bare_s"] = Median(bare_s);
  state.counters["ratio"] = Median(identify_s) / Median(bare_s);
  state.counters["isolates/s"] = kIsolates / Median(identify_s);
}
BENCHMARK(BM_IdentifyAgainstBareLoop)
    ->ArgName("format")
    ->Arg(static_cast<int>(OutputFormat::kCsv))
    ->Arg(static_cast<int>(OutputFormat::kJson))
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace talvorx
