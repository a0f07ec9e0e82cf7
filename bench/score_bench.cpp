// Times the scoring of one isolate (log scores to ranking, no console) on generated databases
// shaped like the catalogue's largest groups, with every test done and with half of them not done.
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
  database.species_count = static_cast<int16_t>(species);
  database.test_count = static_cast<int16_t>(tests);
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
      results.results.push_back("0");
    } else {
      results.results.push_back(j % 4 < 2 ? "+" : "-");
    }
  }
  return results;
}

void BM_ComputeScores(benchmark::State& state) {
  const int species = static_cast<int>(state.range(0));
  const int tests = static_cast<int>(state.range(1));
  const Edition edition = state.range(3) != 0 ? Edition::kTalvorx2 : Edition::kTalvorx;
  const GroupDatabase database = GeneratedDatabase(species, tests);
  const IsolateResults results = GeneratedResults(tests, state.range(2) != 0);
  ScoreTable table;
  for (auto _ : state) {
    table = ComputeScores(database, results, edition);
    benchmark::DoNotOptimize(table.rows.data());
    benchmark::ClobberMemory();
  }
  state.counters["candidates"] = table.candidate_count;
}

// Arguments: species, tests, half not done, current edition.
BENCHMARK(BM_ComputeScores)
    ->ArgNames({"species", "tests", "half_not_done", "talvorx2"})
    ->Args({463, 23, 0, 1})
    ->Args({463, 23, 1, 1})
    ->Args({89, 69, 0, 1})
    ->Args({89, 69, 1, 1})
    ->Args({434, 52, 0, 1})
    ->Args({434, 52, 1, 1})
    ->Args({434, 52, 0, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace talvorx
