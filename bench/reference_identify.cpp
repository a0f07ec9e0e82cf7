// The yardstick of the session benchmark: the least an identification needs. Reads the three
// files of a group, parses the values, scores one isolate and prints the best match; no
// dialogue and no console.
//
// Standard input gives four lines: the organism-name file, the test-name file, the probability
// file and the results, one character for every test: "+", "-" or "0" (not done).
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

int main() {
  std::string input;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;) input.append(buffer, n);
  const std::vector<std::string_view> lines = Lines(input);
  if (lines.size() < 4) {
    std::fprintf(stderr, "standard input: three file names and the results, one to a line\n");
    return 2;
  }
  std::string organisms, tests, probabilities;
  if (!ReadWholeFile(std::string(lines[0]).c_str(), &organisms) ||
      !ReadWholeFile(std::string(lines[1]).c_str(), &tests) ||
      !ReadWholeFile(std::string(lines[2]).c_str(), &probabilities)) {
    std::fprintf(stderr, "a file cannot be read\n");
    return 1;
  }
  const std::vector<std::string_view> names = Lines(organisms);
  const size_t species = names.size();
  const size_t test_count = Lines(tests).size();
  const std::vector<float> values = Values(probabilities);
  const std::string_view results = lines[3];
  if (species == 0 || results.size() != test_count || values.size() < species * test_count) {
    std::fprintf(stderr, "the files and the results do not match\n");
    return 1;
  }

  // The log-likelihood of the results for every species; the best one and its share.
  std::vector<double> log_likelihoods(species, 0.0);
  for (size_t i = 0; i < species; ++i) {
    double sum = 0;
    for (size_t j = 0; j < test_count; ++j) {
      const double positive = values[i * test_count + j] / 10.0;
      if (results[j] == '+') sum += std::log(positive);
      if (results[j] == '-') sum += std::log(1.0 - positive);
    }
    log_likelihoods[i] = sum;
  }
  size_t best = 0;
  for (size_t i = 1; i < species; ++i) {
    if (log_likelihoods[i] > log_likelihoods[best]) best = i;
  }
  double total = 0;
  for (const double sum : log_likelihoods) total += std::exp(sum - log_likelihoods[best]);
  std::printf("%.*s %.3f\n", static_cast<int>(names[best].size()), names[best].data(), 1.0 / total);
  return 0;
}
