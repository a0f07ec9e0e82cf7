// identify --next 5 in json over generated isolates on a generated 434 x 52 database (the shape
// of row 21), against the same run without --next, in turn: the goal is a ratio of at most 2.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "bench/generated_database.h"
#include "bench/generated_isolates.h"
#include "cli/identify.h"
#include "source/database_source.h"

namespace talvorx {
namespace {

constexpr int kIsolates = 20000;

// Seconds of one identify of isolates into /dev/null.
double IdentifySeconds(const GroupDatabase& database, const std::string& isolates,
                       const RecordContext& context, std::FILE* sink) {
  const auto start = std::chrono::steady_clock::now();
  IsolateInput in({IsolateSource{"isolates", -1, false, isolates}});
  IdentifyIsolates(database, Edition::kTalvorx2, OutputFormat::kJson, context, in, sink, sink);
  std::fflush(sink);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_NextTestsAgainstWithout(benchmark::State& state) {
  const GeneratedDatabase files(434, 52);
  OpenedDatabase opened;
  if (OpenDatabase({0, {files.organism_file(), files.test_file(), files.probability_file()}},
                   Edition::kTalvorx2, false, &opened)) {
    state.SkipWithError("the generated database does not load");
    return;
  }
  const std::string isolates = GeneratedIsolates(kIsolates, 52);
  std::FILE* sink = std::fopen("/dev/null", "w");
  RecordContext with_next;
  with_next.next_tests = static_cast<int>(state.range(0));
  double without = 0;
  double with = 0;
  for (auto _ : state) {
    without += IdentifySeconds(opened.database, isolates, RecordContext{}, sink);
    with += IdentifySeconds(opened.database, isolates, with_next, sink);
  }
  std::fclose(sink);
  const double runs = static_cast<double>(state.iterations());
  state.counters["without_s"] = without / runs;
  state.counters["with_next_s"] = with / runs;
  state.counters["ratio"] = with / without;
}

// Argument: N of --next.
BENCHMARK(BM_NextTestsAgainstWithout)
    ->ArgName("next")
    ->Arg(5)
    ->Iterations(3)
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace talvorx
