// identify against the numpy yardstick (np_ident.py: chunks of isolates scored at once by
// matrix products, numpy on Debian's OpenBLAS, one thread), whole processes run in turns on the
// same generated files: 100,000 isolates on 434 x 52 and on 100 x 255. identify --format csv on
// one thread against it in processor time, and identify --jobs N (N the usable processors)
// against it in elapsed time; beside it the same yardstick with the C library's heap kept (the
// script unchanged). The label names the OpenBLAS kernel the yardstick ran.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench/generated_database.h"
#include "bench/generated_isolates.h"
#include "bench/run_figures.h"
#include "bench/run_to_null.h"
#include "bench/usable_processors.h"
#include "tests/scripted_run.h"

namespace talvorx {
namespace {

constexpr int kIsolates = 100000;
constexpr int kPairedRuns = 5;

// Debian's python3-numpy is built for Debian's own interpreter.
constexpr const char* kDebianPython = "/usr/bin/python3";

// The generated files of one shape and the command lines of both sides over them.
class NumpyComparison {
 public:
  NumpyComparison(int species, int tests)
      : files_(species, tests), isolate_file_(files_.organism_file() + ".isolates") {
    std::ofstream(isolate_file_, std::ios::binary) << GeneratedIsolates(kIsolates, tests);
  }
  ~NumpyComparison() { std::remove(isolate_file_.c_str()); }
  NumpyComparison(const NumpyComparison&) = delete;
  NumpyComparison& operator=(const NumpyComparison&) = delete;

  std::vector<std::string> Identify(int jobs) const {
    return {TALVORX2_PROGRAM,   "identify",
            "--files",          files_.organism_file(),
            files_.test_file(), files_.probability_file(),
            "--format",         "csv",
            "--jobs",           std::to_string(jobs),
            isolate_file_};
  }
  // One OpenBLAS thread and the kernel OpenBLAS picks for this processor: a core type or
  // cache size set in the environment is left out. With name_kernel OpenBLAS names it on
  // standard error. With keep_heap the C library keeps its heap and takes the arrays from it,
  // rather than giving each chunk's temporaries back to the system and faulting in new pages.
  std::vector<std::string> Numpy(bool name_kernel, bool keep_heap) const {
    std::vector<std::string> command = {"/usr/bin/env",
                                        "-u",
                                        "OPENBLAS_CORETYPE",
                                        "-u",
                                        "OPENBLAS_L2_SIZE",
                                        "OPENBLAS_NUM_THREADS=1",
                                        name_kernel ? "OPENBLAS_VERBOSE=2" : "OPENBLAS_VERBOSE=0"};
    if (keep_heap) {
      command.push_back("MALLOC_TRIM_THRESHOLD_=1000000000");
      command.push_back("MALLOC_MMAP_THRESHOLD_=1000000000");
    }
    for (const std::string& part :
         {std::string(kDebianPython), std::string(NP_IDENT_SCRIPT), files_.organism_file(),
          files_.test_file(), files_.probability_file(), isolate_file_}) {
      command.push_back(part);
    }
    return command;
  }
  std::string last_strain() const { return "ISOLATE-" + std::to_string(kIsolates) + ","; }

 private:
  GeneratedDatabase files_;
  std::string isolate_file_;
};

ScriptedOptions Scripted(const std::vector<std::string>& command) {
  ScriptedOptions options;
  options.program = command.front();
  options.arguments.assign(command.begin() + 1, command.end());
  options.time_limit = std::chrono::seconds(300);
  return options;
}

// The kernel OpenBLAS names on standard error ("Core: Cooperlake").
std::string OpenBlasCore(const std::string& err) {
  const size_t start = err.find("Core: ");
  if (start == std::string::npos) return "OpenBLAS named no kernel (not OpenBLAS?)";
  return "OpenBLAS core " + err.substr(start + 6, err.find('\n', start) - start - 6);
}

// Arguments: species, tests. identify --format csv --jobs 1 against the yardstick, processor
// time (wait4).
void BM_IdentifyAgainstNumpy(benchmark::State& state) {
  const NumpyComparison comparison(static_cast<int>(state.range(0)),
                                   static_cast<int>(state.range(1)));
  const ScriptedOptions identify = Scripted(comparison.Identify(1));
  const ScriptedOptions numpy = Scripted(comparison.Numpy(true, false));
  const ScriptedOptions numpy_kept_heap = Scripted(comparison.Numpy(false, true));
  const double load_before = OneMinuteLoad();
  std::vector<double> identify_s, numpy_s, numpy_system_s, numpy_kept_heap_s;
  std::string core;
  for (auto _ : state) {
    for (int k = 0; k < kPairedRuns; ++k) {
      for (const ScriptedOptions* side : {&identify, &numpy, &numpy_kept_heap}) {
        const Outcome run = RunScripted("", *side);
        if (run.status != 0 || run.out.find(comparison.last_strain()) == std::string::npos) {
          state.SkipWithError(
              (side->arguments.back() + " did not do its work: " + run.err).c_str());
          return;
        }
        const double seconds = ProcessorSeconds(run.usage);
        if (side == &identify) identify_s.push_back(seconds);
        if (side == &numpy_kept_heap) numpy_kept_heap_s.push_back(seconds);
        if (side != &numpy) continue;
        numpy_s.push_back(seconds);
        numpy_system_s.push_back(Seconds(run.usage.ru_stime));
        core = OpenBlasCore(run.err);
      }
    }
  }
  state.SetLabel(core);
  state.counters["identify_s"] = Median(identify_s);
  state.counters["numpy_s"] = Median(numpy_s);
  // Of it, the system's: numpy's temporaries of each chunk are fresh pages every time.
  state.counters["numpy_system_s"] = Median(numpy_system_s);
  state.counters["numpy_kept_heap_s"] = Median(numpy_kept_heap_s);
  state.counters["per_numpy"] = Median(identify_s) / Median(numpy_s);
  state.counters["per_numpy_kept_heap"] = Median(identify_s) / Median(numpy_kept_heap_s);
  state.counters["load_before"] = load_before;
  state.counters["load_after"] = OneMinuteLoad();
}
BENCHMARK(BM_IdentifyAgainstNumpy)
    ->ArgNames({"species", "tests"})
    ->Args({434, 52})
    ->Args({100, 255})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// Arguments: species, tests. identify --format csv --jobs N against the yardstick on one thread,
// elapsed time, standard output to /dev/null on both sides.
void BM_IdentifyAgainstNumpyWithJobs(benchmark::State& state) {
  const NumpyComparison comparison(static_cast<int>(state.range(0)),
                                   static_cast<int>(state.range(1)));
  const int jobs = UsableProcessors();
  const std::vector<std::string> identify = comparison.Identify(jobs);
  const std::vector<std::string> numpy = comparison.Numpy(false, false);
  const std::vector<std::string> numpy_kept_heap = comparison.Numpy(false, true);
  const double load_before = OneMinuteLoad();
  std::vector<double> identify_s, identify_processor_s, numpy_s, numpy_kept_heap_s;
  for (auto _ : state) {
    for (int k = 0; k < kPairedRuns; ++k) {
      for (const std::vector<std::string>* side : {&identify, &numpy, &numpy_kept_heap}) {
        const Run run = RunToNull(*side);
        if (!run.ok) {
          state.SkipWithError((side->back() + " did not do its work").c_str());
          return;
        }
        if (side == &identify) {
          identify_s.push_back(run.elapsed_s);
          identify_processor_s.push_back(run.processor_s);
        } else {
          (side == &numpy ? numpy_s : numpy_kept_heap_s).push_back(run.elapsed_s);
        }
      }
    }
  }
  state.counters["jobs"] = jobs;
  state.counters["identify_s"] = Median(identify_s);
  state.counters["identify_processor_s"] = Median(identify_processor_s);
  state.counters["numpy_s"] = Median(numpy_s);
  state.counters["numpy_kept_heap_s"] = Median(numpy_kept_heap_s);
  state.counters["per_numpy"] = Median(identify_s) / Median(numpy_s);
  state.counters["per_numpy_kept_heap"] = Median(identify_s) / Median(numpy_kept_heap_s);
  state.counters["load_before"] = load_before;
  state.counters["load_after"] = OneMinuteLoad();
}
BENCHMARK(BM_IdentifyAgainstNumpyWithJobs)
    ->ArgNames({"species", "tests"})
    ->Args({434, 52})
    ->Args({100, 255})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
}  // namespace talvorx
