// evaluate's self-test against identify on the same isolates, whole processes run in turns: on a
// generated 434 x 52 database (the shape of row 21) with 1,000 isolates a species, evaluate
// --format csv against identify --format csv --jobs 1 reading those isolates, drawn as the
// self-test draws them, from a file. Each figure is the median of paired runs, given as
// evaluate / identify; the goal is at most 1.3.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/generated_database.h"
#include "bench/run_figures.h"
#include "evaluate/drawn_isolates.h"
#include "ident/isolate_results.h"
#include "source/database_source.h"
#include "tests/scripted_run.h"

namespace talvorx {
namespace {

constexpr int kSamples = 1000;
constexpr int kPairedRuns = 5;

void BM_SelfTestAgainstIdentify(benchmark::State& state) {
  const GeneratedDatabase files(434, 52);
  DatabaseChoice choice;
  choice.files = {files.organism_file(), files.test_file(), files.probability_file()};
  OpenedDatabase opened;
  if (auto fault = OpenDatabase(choice, Edition::kTalvorx2, false, &opened)) {
    state.SkipWithError(fault->c_str());
    return;
  }
  // The self-test's isolates, in its order, one line each.
  const std::string isolate_file = files.organism_file() + ".isolates";
  {
    std::ofstream out(isolate_file, std::ios::binary);
    std::mt19937_64 generator(1);
    IsolateResults isolate;
    std::string line;
    for (int i = 1; i <= opened.database.species_count; ++i) {
      for (int n = 0; n < kSamples; ++n) {
        DrawIsolate(opened.database, i, &generator, &isolate);
        line = std::to_string(i) + ',';
        for (const Result result : isolate.results) line += ResultCode(result);
        line += '\n';
        out << line;
      }
    }
  }
  ScriptedOptions evaluate;
  evaluate.program = TALVORX2_PROGRAM;
  evaluate.arguments = {"evaluate",
                        "--files",
                        files.organism_file(),
                        files.test_file(),
                        files.probability_file(),
                        "--format",
                        "csv",
                        "--samples",
                        std::to_string(kSamples)};
  evaluate.time_limit = std::chrono::seconds(300);
  ScriptedOptions identify = evaluate;
  identify.arguments = {"identify",
                        "--files",
                        files.organism_file(),
                        files.test_file(),
                        files.probability_file(),
                        "--format",
                        "csv",
                        "--jobs",
                        "1",
                        isolate_file};

  std::vector<double> evaluate_s, identify_s;
  for (auto _ : state) {
    for (int k = 0; k < kPairedRuns; ++k) {
      for (const ScriptedOptions* side : {&evaluate, &identify}) {
        const Outcome run = RunScripted("", *side);
        if (run.status != 0 || run.out.empty()) {
          state.SkipWithError((side->arguments[0] + " did not do its work: " + run.err).c_str());
          return;
        }
        (side == &evaluate ? evaluate_s : identify_s).push_back(ProcessorSeconds(run.usage));
      }
    }
  }
  std::remove(isolate_file.c_str());
  state.counters["evaluate_s"] = Median(evaluate_s);
  state.counters["identify_s"] = Median(identify_s);
  state.counters["ratio"] = Median(evaluate_s) / Median(identify_s);
}
BENCHMARK(BM_SelfTestAgainstIdentify)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace talvorx
