// Times the scoring of one isolate (log scores to ranking, no console) on generated databases
// shaped like the catalogue's largest groups, with every test done and with half of them not done:
// alone, as the dialogue scores it, and by a scorer made once for the database.
#include <benchmark/benchmark.h>

#include <string>

#include "db/group_database.h"
#include "edition/edition.h"
#include "ident/isolate_results.h"
#include "ident/score.h"
#include "ident/score_table.h"

namespace talvorx {
namespace {

// Probabilities spread over the usable scale 0.01..9.99 by a fixed pseudo-random sequence.
GroupDatabase GeneratedDatabase(int species, int tests) {
  GroupDatabase database;
  database.species_count = static_cast<int32_t>(species);
  database.test_count = static_cast<int32_t>(tests);
  database.probabilities = ProbabilityMatrix(species, tests);
  unsigned state = 2024;
  for (int i = 1; i <= species; ++i) {
    database.species_names.push_back("SPECIES " + std::to_string(i));
    for (int j = 1; j <= tests; ++j) {
      state = state * 1664525u + 1013904223u;
      database.probabilities.Set(i, j, 0.01f + static_cast<float>((state >> 8) % 999) / 100.0f);
    }
  }
  for (int j = 1; j <= tests; ++j) database.test_names.push_back("TEST " + std::to_string(j));
  return database;
}

// Results alternating "+" and "-"; with half_not_done every second test is "0".
IsolateResults GeneratedResults(int tests, bool half_not_done) {
  IsolateResults results;
  for (int j = 1; j <= tests; ++j) {
    if (half_not_done && j % 2 == 0) {
      results.results.push_back(Result::kNotDone);
    } else {
      results.results.push_back(j % 4 < 2 ? Result::kPositive : Result::kNegative);
    }
  }
  return results;
}

// The database, the isolate and the edition the arguments name.
struct ScoreShape {
  explicit ScoreShape(const benchmark::State& state)
      : database(
            GeneratedDatabase(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)))),
        results(GeneratedResults(static_cast<int>(state.range(1)), state.range(2) != 0)),
        edition(state.range(3) != 0 ? Edition::kTalvorx2 : Edition::kTalvorx) {}

  GroupDatabase database;
  IsolateResults results;
  Edition edition;
};

// One isolate scored by a scorer made for it, as the dialogue scores each isolate.
void BM_ScorerMadeForOneIsolate(benchmark::State& state) {
  const ScoreShape shape(state);
  ScoreTable table;
  for (auto _ : state) {
    table = IsolateScorer(shape.database, shape.edition).Score(shape.results);
    benchmark::DoNotOptimize(table.rows.data());
    benchmark::ClobberMemory();
  }
  state.counters["candidates"] = table.candidate_count;
}

// The same isolate scored by a scorer made once for the database, as identify and check do.
void BM_IsolateScorer(benchmark::State& state) {
  const ScoreShape shape(state);
  const IsolateScorer scorer(shape.database, shape.edition);
  ScoreTable table;
  for (auto _ : state) {
    table = scorer.Score(shape.results);
    benchmark::DoNotOptimize(table.rows.data());
    benchmark::ClobberMemory();
  }
  state.counters["candidates"] = table.candidate_count;
}

// Arguments: species, tests, half not done, current edition.
void ScoreShapes(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgNames({"species", "tests", "half_not_done", "talvorx2"})
      ->Args({463, 23, 0, 1})
      ->Args({463, 23, 1, 1})
      ->Args({89, 69, 0, 1})
      ->Args({89, 69, 1, 1})
      ->Args({434, 52, 0, 1})
      ->Args({434, 52, 1, 1})
      ->Args({434, 52, 0, 0})
      ->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_ScorerMadeForOneIsolate)->Apply(ScoreShapes);
BENCHMARK(BM_IsolateScorer)->Apply(ScoreShapes);

}  // namespace
}  // namespace talvorx
