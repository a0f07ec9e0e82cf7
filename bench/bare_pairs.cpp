// The yardstick of the check benchmark: the least the separation of a database needs. Reads the
// three files of a group, compares every pair of species on every test (a test separates them
// when the difference of their two single-precision values, taken in double precision, lies
// beyond 6.5) and prints how many pairs no test separates and how many of those have identical
// rows; no checks beyond what the loop needs.
//
// The values are turned test by test, so that one species is compared with a block of the
// species after it in a loop the compiler turns into vector instructions at the program's flags:
// each pair keeps the largest difference of its tests so far, and the last test counts the pairs
// whose largest difference stays within 6.5 (and those whose largest is 0, all their values the
// same). A block whose pairs are all separated stops early, as a pair stops at the first test that
// separates it.
//
// usage: talvorx_bare_pairs ORG TES DAT
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bare_files.h"

namespace {

using talvorx_bare::ReadWholeFile;
using talvorx_bare::Values;

// The number of lines that hold something.
size_t CountLines(std::string_view bytes) {
  size_t lines = 0;
  bool empty = true;
  for (const char c : bytes) {
    if (c == '\n') {
      lines += !empty;
      empty = true;
    } else if (c != '\r') {
      empty = false;
    }
  }
  return lines + !empty;
}

// The species compared with one species at a time: a block that stays in the first-level cache.
constexpr size_t kBlock = 256;
// Every so many tests a block whose pairs are all separated already is left: the tests after
// cannot change that. Looking costs a pass over the block, so not after every test.
constexpr size_t kTestsBetweenLooks = 16;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: talvorx_bare_pairs ORG TES DAT\n");
    return 64;
  }
  std::string organisms, tests, probabilities;
  if (!ReadWholeFile(argv[1], &organisms) || !ReadWholeFile(argv[2], &tests) ||
      !ReadWholeFile(argv[3], &probabilities)) {
    std::fprintf(stderr, "a file cannot be read\n");
    return 2;
  }
  const size_t species = CountLines(organisms);
  const size_t test_count = CountLines(tests);
  const std::vector<float> values = Values(probabilities);
  if (species == 0 || test_count == 0 || values.size() < species * test_count) {
    std::fprintf(stderr, "the files do not match\n");
    return 2;
  }
  std::vector<float> by_test(species * test_count);
  for (size_t i = 0; i < species; ++i) {
    for (size_t j = 0; j < test_count; ++j) by_test[j * species + i] = values[i * test_count + j];
  }

  int64_t unseparated = 0;
  int64_t identical = 0;
  const bool one_test = test_count == 1;
  const float* last_test = by_test.data() + (test_count - 1) * species;
  double largest[kBlock];
  for (size_t a = 0; a < species; ++a) {
    for (size_t first = a + 1; first < species; first += kBlock) {
      const size_t block = std::min(kBlock, species - first);
      if (!one_test) std::fill_n(largest, block, 0.0);
      bool all_separated = false;
      for (size_t j = 0; j + 1 < test_count && !all_separated; ++j) {
        const float* column = by_test.data() + j * species;
        const double own = column[a];
        for (size_t k = 0; k < block; ++k) {
          const double difference = std::fabs(double(column[first + k]) - own);
          largest[k] = largest[k] > difference ? largest[k] : difference;
        }
        if (j % kTestsBetweenLooks == kTestsBetweenLooks - 1) {
          int64_t open = 0;
          for (size_t k = 0; k < block; ++k) {
            if (largest[k] <= 6.5) ++open;
          }
          all_separated = open == 0;
        }
      }
      if (all_separated) continue;
      const double own = last_test[a];
      for (size_t k = 0; k < block; ++k) {
        const double difference = std::fabs(double(last_test[first + k]) - own);
        const double most = one_test                  ? difference
                            : largest[k] > difference ? largest[k]
                                                      : difference;
        if (most <= 6.5) ++unseparated;
        if (most == 0.0) ++identical;
      }
    }
  }
  std::printf("%zu species, %zu tests: %lld pairs not separated, %lld of them identical\n", species,
              test_count, static_cast<long long>(unseparated), static_cast<long long>(identical));
  return 0;
}
