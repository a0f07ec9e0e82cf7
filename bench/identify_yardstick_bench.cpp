// identify against its yardsticks, whole processes run in turns on the same files: 100,000
// generated isolates on a generated database of 434 x 52 (the shape of row 21) and of 100 x 255,
// in csv and json, against the bare loop (bare_identify.cpp, plain loops the compiler vectorises
// at the program's flags) and the AVX2 loop (avx2_identify.cpp, written in intrinsics), which
// read the same files and lines and print each isolate's best match and its scores. Each figure
// is the median of runs taken in turn and is given as identify / yardstick; in csv the
// yardsticks' best matches are held to the program's rank 1 rows.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "bench/best_match_check.h"
#include "bench/generated_database.h"
#include "bench/generated_isolates.h"
#include "bench/run_figures.h"
#include "cli/options.h"
#include "tests/scripted_run.h"

namespace talvorx {
namespace {

constexpr int kIsolates = 100000;
constexpr int kPairedRuns = 5;

// Arguments: species, tests, and the format (csv or json, as OutputFormat numbers them).
void BM_IdentifyAgainstBareLoop(benchmark::State& state) {
  const int species = static_cast<int>(state.range(0));
  const int tests = static_cast<int>(state.range(1));
  const bool csv = state.range(2) != static_cast<int>(OutputFormat::kJson);
  const GeneratedDatabase files(species, tests);
  const std::string isolate_file = files.organism_file() + ".isolates";
  std::ofstream(isolate_file, std::ios::binary) << GeneratedIsolates(kIsolates, tests);
  const std::string last_strain = "ISOLATE-" + std::to_string(kIsolates);

  ScriptedOptions identify;
  identify.program = TALVORX2_PROGRAM;
  identify.arguments = {"identify",
                        "--files",
                        files.organism_file(),
                        files.test_file(),
                        files.probability_file(),
                        "--format",
                        csv ? "csv" : "json",
                        isolate_file};
  identify.time_limit = std::chrono::seconds(300);
  ScriptedOptions bare = identify;
  bare.program = BARE_IDENTIFY_PROGRAM;
  bare.arguments = {files.organism_file(), files.test_file(), files.probability_file(),
                    isolate_file};
  ScriptedOptions avx2 = bare;
  avx2.program = AVX2_IDENTIFY_PROGRAM;

  const double load_before = OneMinuteLoad();
  std::vector<double> identify_s, bare_s, avx2_s;
  std::string identify_out, bare_out, avx2_out;
  for (auto _ : state) {
    for (int k = 0; k < kPairedRuns; ++k) {
      for (const ScriptedOptions* side : {&identify, &bare, &avx2}) {
        Outcome run = RunScripted("", *side);
        if (run.status != 0 || run.out.find(last_strain) == std::string::npos) {
          state.SkipWithError((side->program + " did not do its work: " + run.err).c_str());
          return;
        }
        const double seconds = ProcessorSeconds(run.usage);
        if (side == &identify) {
          identify_s.push_back(seconds);
          identify_out = std::move(run.out);
        } else if (side == &bare) {
          bare_s.push_back(seconds);
          bare_out = std::move(run.out);
        } else {
          avx2_s.push_back(seconds);
          avx2_out = std::move(run.out);
        }
      }
    }
  }
  std::remove(isolate_file.c_str());
  state.counters["identify_s"] = Median(identify_s);
  state.counters["bare_s"] = Median(bare_s);
  state.counters["avx2_s"] = Median(avx2_s);
  state.counters["per_bare"] = Median(identify_s) / Median(bare_s);
  state.counters["per_avx2"] = Median(identify_s) / Median(avx2_s);
  state.counters["isolates/s"] = kIsolates / Median(identify_s);
  state.counters["load_before"] = load_before;
  state.counters["load_after"] = OneMinuteLoad();
  if (!csv) return;
  // Lines whose best match, score or share differ from the program's, or that either side
  // lacks: 0 when the yardsticks do the program's work.
  for (const auto& [name, out] : {std::pair{"bare", &bare_out}, std::pair{"avx2", &avx2_out}}) {
    const BestMatchComparison comparison = CompareBestMatches(identify_out, *out);
    state.counters[std::string(name) + "_differ"] =
        static_cast<double>(comparison.differing + comparison.unmatched);
    if (!comparison.first_difference.empty()) {
      state.SetLabel(std::string(name) + " differs first at " + comparison.first_difference);
    }
  }
}
BENCHMARK(BM_IdentifyAgainstBareLoop)
    ->ArgNames({"species", "tests", "format"})
    ->Args({434, 52, static_cast<int>(OutputFormat::kCsv)})
    ->Args({434, 52, static_cast<int>(OutputFormat::kJson)})
    ->Args({100, 255, static_cast<int>(OutputFormat::kCsv)})
    ->Args({100, 255, static_cast<int>(OutputFormat::kJson)})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace talvorx
