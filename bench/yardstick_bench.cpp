// The program against its yardsticks, whole processes run in turns on the same files: a whole
// identification session against the bare reference program (bench/reference_identify.cpp),
// the start to the notice screen against a minimal C++ program, and the peak memory of both.
// Each figure is the median of paired runs and is given as program / yardstick.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "bench/generated_database.h"
#include "bench/run_figures.h"
#include "run/run_end.h"
#include "tests/scripted_run.h"

namespace talvorx {
namespace {

constexpr int kPairedRuns = 21;

// Processor time (user and system) of a finished run, in milliseconds.
double ProcessorMs(const Outcome& run) { return ProcessorSeconds(run.usage) * 1e3; }

// The results of the benchmark isolate: the middle species' most probable results on the
// first three tests, every other test not done.
std::string IsolateResults(const GeneratedDatabase& files) {
  const int middle = (files.species() + 1) / 2;
  std::string results;
  for (int j = 1; j <= files.tests(); ++j) {
    results += j > 3 ? '0' : files.Probability(middle, j) >= 5.0 ? '+' : '-';
  }
  return results;
}

// A whole session in scripted mode: no hardcopy, no instructions, group 9 with the three files
// typed, no species list, the evaluation of the tests not done, vertical entry of the isolate,
// then blanks through the report's pauses and a no to another isolate.
std::string SessionKeys(const GeneratedDatabase& files) {
  std::string keys = " nn9\n";
  keys += files.organism_file() + "\ny";
  keys += files.test_file() + "\ny";
  keys += files.probability_file() + "\n";
  keys += "nyy1\n";
  keys += IsolateResults(files) + "\n";
  keys.append(200, ' ');
  return keys;
}

// One side of a pair: what is run, its input, and the text and exit status that show it did
// its whole work.
struct Side {
  ScriptedOptions options;
  std::string input;
  std::string end_text;
  int exit_status = ToInt(ExitStatus::kSuccess);
};

Side MakeSide(const char* program, std::string input, std::string end_text,
              int exit_status = ToInt(ExitStatus::kSuccess)) {
  Side side;
  side.options.program = program;
  side.options.time_limit = std::chrono::seconds(60);
  side.input = std::move(input);
  side.end_text = std::move(end_text);
  side.exit_status = exit_status;
  return side;
}

// Paired runs of the program and its yardstick, each pair in turn; counters in milliseconds,
// kilobytes and the ratios program / yardstick.
void RunPairs(benchmark::State& state, const Side& program, const Side& yardstick) {
  std::vector<double> program_ms, yardstick_ms, program_kb, yardstick_kb;
  for (auto _ : state) {
    for (int k = 0; k < kPairedRuns; ++k) {
      for (const Side* side : {&program, &yardstick}) {
        const Outcome run = RunScripted(side->input, side->options);
        if (run.status != side->exit_status || run.out.find(side->end_text) == std::string::npos) {
          state.SkipWithError((side->options.program + " did not do its work: " + run.err).c_str());
          return;
        }
        (side == &program ? program_ms : yardstick_ms).push_back(ProcessorMs(run));
        (side == &program ? program_kb : yardstick_kb)
            .push_back(static_cast<double>(run.usage.ru_maxrss));
      }
    }
  }
  state.counters["program_ms"] = Median(program_ms);
  state.counters["yardstick_ms"] = Median(yardstick_ms);
  state.counters["time_ratio"] = Median(program_ms) / Median(yardstick_ms);
  state.counters["program_max_rss_kb"] = Median(program_kb);
  state.counters["yardstick_max_rss_kb"] = Median(yardstick_kb);
  state.counters["memory_ratio"] = Median(program_kb) / Median(yardstick_kb);
}

// A whole session against the bare reference, for the database shape given by the arguments.
void BM_SessionAgainstReference(benchmark::State& state) {
  const GeneratedDatabase files(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const std::string reference_input = files.organism_file() + "\n" + files.test_file() + "\n" +
                                      files.probability_file() + "\n" + IsolateResults(files) +
                                      "\n";
  RunPairs(state, MakeSide(TALVORX2_PROGRAM, SessionKeys(files), "PERFORMED ON"),
           MakeSide(REFERENCE_PROGRAM, reference_input, "Generated species"));
}
BENCHMARK(BM_SessionAgainstReference)
    ->Args({434, 52})
    ->Args({100, 255})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The start to the notice screen (the run ends there, at the end of its input) against a C++
// program that writes one line.
void BM_StartAgainstMinimalProgram(benchmark::State& state) {
  RunPairs(state,
           MakeSide(TALVORX2_PROGRAM, "", "Hit any key to continue ...", InputEnd().exit_status),
           MakeSide(MINIMAL_PROGRAM, "", "Hit any key to continue ..."));
}
BENCHMARK(BM_StartAgainstMinimalProgram)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace talvorx
