// identify over 100,000 generated isolates on a generated 434 x 52 database (the shape of row
// 21), in each output format, beside a bare loop that only scores the same isolates: the ratio
// identify / bare says what reading the lines and writing the output add to the scoring.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>

#include "bench/generated_database.h"
#include "bench/generated_isolates.h"
#include "cli/identify.h"
#include "cli/options.h"
#include "ident/score.h"
#include "source/database_source.h"

namespace talvorx {
namespace {

constexpr int kIsolates = 100000;

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The yardstick: the results of every line turned into IsolateResults and scored, nothing
// written.
double BareScoringSeconds(const GroupDatabase& database, const std::string& isolates) {
  const auto start = std::chrono::steady_clock::now();
  const IsolateScorer scorer(database, Edition::kTalvorx2);
  IsolateResults results;
  results.results.resize(static_cast<size_t>(database.test_count));
  double best_sum = 0;
  size_t pos = 0;
  while (pos < isolates.size()) {
    const size_t comma = isolates.find(',', pos);
    for (int j = 0; j < database.test_count; ++j) {
      results.results[static_cast<size_t>(j)] =
          ParseResult(isolates[comma + 1 + static_cast<size_t>(j)]).value_or(Result::kNotDone);
    }
    const ScoreTable scores = scorer.Score(results);
    best_sum += scores.candidate_count > 0 ? scores.Row(1).species : 0;
    pos = isolates.find('\n', comma) + 1;
  }
  benchmark::DoNotOptimize(best_sum);
  return Seconds(start);
}

void BM_IdentifyBesideBareScoring(benchmark::State& state) {
  const OutputFormat format = static_cast<OutputFormat>(state.range(0));
  const GeneratedDatabase files(434, 52);
  OpenedDatabase opened;
  if (OpenDatabase({0, {files.organism_file(), files.test_file(), files.probability_file()}},
                   Edition::kTalvorx2, false, &opened)) {
    state.SkipWithError("the generated database does not load");
    return;
  }
  const GroupDatabase& database = opened.database;
  const std::string isolates = GeneratedIsolates(kIsolates, 52);
  std::FILE* sink = std::fopen("/dev/null", "w");
  double bare = 0;
  double identify = 0;
  for (auto _ : state) {
    bare += BareScoringSeconds(database, isolates);
    const auto start = std::chrono::steady_clock::now();
    IsolateInput in({IsolateSource{"isolates", -1, false, isolates}});
    IdentifyIsolates(database, Edition::kTalvorx2, format, RecordContext{}, in, sink, sink);
    std::fflush(sink);
    identify += Seconds(start);
  }
  std::fclose(sink);
  const double runs = static_cast<double>(state.iterations());
  state.counters["bare_s"] = bare / runs;
  state.counters["identify_s"] = identify / runs;
  state.counters["ratio"] = identify / bare;
  state.counters["isolates/s"] = kIsolates * runs / identify;
}

// Arguments: the format (0 report, 1 csv, 2 json). One iteration each: 100,000 isolates take
// tens of seconds.
BENCHMARK(BM_IdentifyBesideBareScoring)
    ->ArgName("format")
    ->Arg(static_cast<int>(OutputFormat::kReport))
    ->Arg(static_cast<int>(OutputFormat::kCsv))
    ->Arg(static_cast<int>(OutputFormat::kJson))
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace talvorx
