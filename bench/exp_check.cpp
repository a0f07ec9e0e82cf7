// Compares SinglePrecisionExps with the C library's exp, rounded to single precision, on every
// float from -infinity up to 80: all the arguments the window leaves the log scores (about 3.3
// billion values, among them every one far below -80 whose exponential is 0). Prints the
// arguments whose bits differ (the first 20), the count and the time of both; exit status 1 when
// any differs. Built with the benchmarks; `make test` does not run it (half a minute of
// processor time, spread over all processors).
//
// usage: talvorx_exp_check [baseline|avx2]   (default: the fastest path this processor runs)
#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ident/single_exp.h"

namespace {

// The floats in question, counted from 0: +0 up to 80, then -0 down to -infinity.
constexpr uint64_t kPositives = uint64_t{std::bit_cast<uint32_t>(80.0f)} + 1;
constexpr uint64_t kNegatives = uint64_t{0xFF800000u} - 0x80000000u + 1;
constexpr uint64_t kArguments = kPositives + kNegatives;
constexpr uint64_t kChunk = uint64_t{1} << 16;

float Argument(uint64_t k) {
  return std::bit_cast<float>(k < kPositives
                                  ? static_cast<uint32_t>(k)
                                  : static_cast<uint32_t>(0x80000000u + (k - kPositives)));
}

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  // The path to check: the fastest this processor runs, or the one named.
  talvorx::ScoringPath path = talvorx::FastestScoringPath();
  if (argc == 2 && std::string_view(argv[1]) == "baseline") {
    path = talvorx::ScoringPath::kBaseline;
  } else if (argc == 2 && std::string_view(argv[1]) == "avx2") {
    path = talvorx::ScoringPath::kAvx2;
  } else if (argc != 1) {
    std::fprintf(stderr, "usage: talvorx_exp_check [baseline|avx2]\n");
    return 64;
  }
  if (!talvorx::ProcessorRuns(path)) {
    std::fprintf(stderr, "this processor cannot run the %s path\n",
                 std::string(talvorx::ScoringPathName(path)).c_str());
    return 2;
  }
  std::atomic<uint64_t> next{0};
  std::atomic<uint64_t> differing{0};
  std::mutex print;
  double fast_seconds = 0;
  double library_seconds = 0;
  const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) {
    pool.emplace_back([&] {
      std::vector<float> arguments(kChunk), fast(kChunk), library(kChunk);
      double own_fast = 0;
      double own_library = 0;
      for (;;) {
        const uint64_t first = next.fetch_add(kChunk);
        if (first >= kArguments) break;
        const size_t count = static_cast<size_t>(std::min(kArguments - first, kChunk));
        for (size_t k = 0; k < count; ++k) arguments[k] = Argument(first + k);
        auto begin = std::chrono::steady_clock::now();
        talvorx::SinglePrecisionExps(arguments.data(), count, fast.data(), path);
        own_fast += Since(begin);
        begin = std::chrono::steady_clock::now();
        for (size_t k = 0; k < count; ++k) {
          library[k] = static_cast<float>(std::exp(double(arguments[k])));
        }
        own_library += Since(begin);
        for (size_t k = 0; k < count; ++k) {
          if (std::bit_cast<uint32_t>(fast[k]) == std::bit_cast<uint32_t>(library[k])) continue;
          if (differing.fetch_add(1) < 20) {
            const std::lock_guard<std::mutex> lock(print);
            std::printf("exp(%a): %a, the C library %a\n", double(arguments[k]), double(fast[k]),
                        double(library[k]));
          }
        }
      }
      const std::lock_guard<std::mutex> lock(print);
      fast_seconds += own_fast;
      library_seconds += own_library;
    });
  }
  for (std::thread& thread : pool) thread.join();
  std::printf(
      "%s path: %llu arguments, %llu differ; %.1f s on %u threads; processor time %.2f s here, "
      "%.2f s the C library's exp\n",
      std::string(talvorx::ScoringPathName(path)).c_str(),
      static_cast<unsigned long long>(kArguments),
      static_cast<unsigned long long>(differing.load()), Since(start), threads, fast_seconds,
      library_seconds);
  return differing.load() == 0 ? 0 : 1;
}
