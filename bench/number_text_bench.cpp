// The report's number forms against the standard library's own shortest way to write a value
// with three decimals (std::to_chars, which rounds an exact tie to even and so cannot serve the
// report): the picture "#.###" of a share P / 10, and seven significant digits of a single value.
#include <benchmark/benchmark.h>

#include <charconv>
#include <random>
#include <string>
#include <vector>

#include "text/number_text.h"

namespace talvorx {
namespace {

// Shares as the report's pictures receive them: single probabilities divided by ten in double.
std::vector<double> Shares() {
  std::mt19937 random(5);
  std::uniform_real_distribution<float> probability(0.0f, 10.0f);
  std::vector<double> shares(4096);
  for (double& share : shares) share = static_cast<double>(probability(random)) / 10;
  return shares;
}

void BM_ScorePicture(benchmark::State& state) {
  const std::vector<double> shares = Shares();
  size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ScorePicture(shares[k++ % shares.size()]));
  }
}
BENCHMARK(BM_ScorePicture);

void BM_SingleNumberText(benchmark::State& state) {
  const std::vector<double> shares = Shares();
  size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(NumberText(static_cast<float>(shares[k++ % shares.size()])));
  }
}
BENCHMARK(BM_SingleNumberText);

// The yardstick: std::to_chars with three decimals into a buffer, then a string like the
// pictures return.
void BM_ThreeDecimalsYardstick(benchmark::State& state) {
  const std::vector<double> shares = Shares();
  size_t k = 0;
  for (auto _ : state) {
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, shares[k++ % shares.size()],
                                       std::chars_format::fixed, 3);
    benchmark::DoNotOptimize(std::string(buffer, written.ptr));
  }
}
BENCHMARK(BM_ThreeDecimalsYardstick);

}  // namespace
}  // namespace talvorx
