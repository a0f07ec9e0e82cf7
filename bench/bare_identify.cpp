// The yardstick of the identify benchmark: the least a batch identification needs. Reads the
// three files of a group and an isolate file, scores every isolate test-major (the inner loop
// over species, each species' sum in single precision) and prints the best match with its
// identification and perfect scores; no checks beyond what the loop needs.
//
// usage: talvorx_bare_identify ORG TES DAT ISOLATES
// Each isolate line is STRAIN,RESULTS; empty lines and lines starting with "#" are skipped, a
// line whose results do not fit the tests is skipped too.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bare_files.h"

namespace {

using talvorx_bare::Lines;
using talvorx_bare::ReadWholeFile;
using talvorx_bare::Values;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: talvorx_bare_identify ORG TES DAT ISOLATES\n");
    return 64;
  }
  std::string organisms, tests, probabilities, isolates;
  if (!ReadWholeFile(argv[1], &organisms) || !ReadWholeFile(argv[2], &tests) ||
      !ReadWholeFile(argv[3], &probabilities) || !ReadWholeFile(argv[4], &isolates)) {
    std::fprintf(stderr, "a file cannot be read\n");
    return 2;
  }
  const std::vector<std::string_view> names = Lines(organisms);
  const size_t species = names.size();
  const size_t test_count = Lines(tests).size();
  const std::vector<float> values = Values(probabilities);
  if (species == 0 || values.size() < species * test_count) {
    std::fprintf(stderr, "the files do not match\n");
    return 2;
  }

  // Test-major: at j S + i, the logarithms species i adds for "+" and "-" on test j; each
  // species' perfect column over all tests.
  std::vector<double> positive(species * test_count), negative(species * test_count);
  std::vector<float> perfect(species, 0.0f);
  for (size_t j = 0; j < test_count; ++j) {
    for (size_t i = 0; i < species; ++i) {
      const double p = values[i * test_count + j];
      positive[j * species + i] = std::log(p);
      negative[j * species + i] = std::log(10.0 - p);
      const double best = p >= 5.0 ? positive[j * species + i] : negative[j * species + i];
      perfect[i] = static_cast<float>(double(perfect[i]) + best);
    }
  }

  std::vector<float> sums(species);
  std::vector<float> likelihoods(species);
  std::string out;
  char number[64];
  for (const std::string_view line : Lines(isolates)) {
    if (line.empty() || line[0] == '#') continue;
    const size_t comma = line.rfind(',');
    if (comma == std::string_view::npos) continue;
    std::fill(sums.begin(), sums.end(), 0.0f);
    size_t j = 0;
    for (const char result : line.substr(comma + 1)) {
      if (result == ' ' || j == test_count) continue;
      const double* logs = result == '+'   ? &positive[j * species]
                           : result == '-' ? &negative[j * species]
                                           : nullptr;
      ++j;
      if (logs == nullptr) continue;
      for (size_t i = 0; i < species; ++i) sums[i] = static_cast<float>(double(sums[i]) + logs[i]);
    }
    if (j != test_count) continue;

    // The window: the highest at most 80, the lowest at least -80 where a multiple of 4 allows.
    const float highest = *std::max_element(sums.begin(), sums.end());
    const float lowest = *std::min_element(sums.begin(), sums.end());
    float shift = 0.0f;
    while (highest + shift > 80.0f) shift -= 4.0f;
    while (lowest + shift < -80.0f && highest + shift + 4.0f <= 80.0f) shift += 4.0f;
    float score_sum = 0.0f;
    float perfect_sum = 0.0f;
    size_t best = 0;
    float best_perfect = 0.0f;
    for (size_t i = 0; i < species; ++i) {
      const double log_score = double(sums[i]) + double(shift);
      likelihoods[i] = static_cast<float>(std::exp(log_score));
      const float relative = static_cast<float>(std::exp(log_score - double(perfect[i])));
      score_sum = static_cast<float>(double(score_sum) + double(likelihoods[i]));
      perfect_sum = static_cast<float>(double(perfect_sum) + double(relative));
      if (likelihoods[i] > likelihoods[best] || i == 0) {
        best = i;
        best_perfect = relative;
      }
    }
    out.append(line.substr(0, comma));
    out += ',';
    out.append(names[best]);
    const int length =
        std::snprintf(number, sizeof number, ",%.3f,%.7g\n", double(likelihoods[best] / score_sum),
                      double(best_perfect / perfect_sum));
    out.append(number, static_cast<size_t>(length));
    if (out.size() > 60000) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    }
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
