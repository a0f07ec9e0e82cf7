// Times LoadGroupDatabase on generated files shaped like the catalogue's largest groups: the
// three files read, the names and values parsed, the test names padded.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/generated_database.h"
#include "db/loader.h"

namespace talvorx {
namespace {

void BM_LoadGroupDatabase(benchmark::State& state) {
  const GeneratedDatabase files(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const std::string pad_blanks(kPadBlankCount, ' ');
  for (auto _ : state) {
    GroupDatabase database;
    LoadGroupDatabase(
        NamedDatabaseFiles(files.organism_file(), files.test_file(), files.probability_file()),
        static_cast<int32_t>(files.species()), static_cast<int32_t>(files.tests()), pad_blanks,
        &database);
    benchmark::DoNotOptimize(database.probabilities.Get(1, 1));
  }
  const double values = static_cast<double>(files.species()) * files.tests();
  state.counters["values/s"] = benchmark::Counter(values * static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate);
}

// Rows 16 (463 x 23), 12 (89 x 69) and 21 (434 x 52) of the catalogue.
BENCHMARK(BM_LoadGroupDatabase)
    ->Args({463, 23})
    ->Args({89, 69})
    ->Args({434, 52})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace talvorx
