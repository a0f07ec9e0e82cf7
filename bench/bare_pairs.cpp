// The yardstick of the check benchmark: the least the separation of a database needs. Reads the
// three files of a group, compares every pair of species on every test (until one separates
// them by more than 6.5, the difference of the two single-precision values taken in double
// precision) and prints how many pairs no test separates and how many of those have identical
// rows; no checks beyond what the loop needs.
//
// usage: talvorx_bare_pairs ORG TES DAT
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bare_files.h"

namespace {

using talvorx_bare::Lines;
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

  long unseparated = 0;
  long identical = 0;
  for (size_t a = 0; a < species; ++a) {
    const float* row_a = &values[a * test_count];
    for (size_t b = a + 1; b < species; ++b) {
      const float* row_b = &values[b * test_count];
      bool separated = false;
      for (size_t j = 0; j < test_count && !separated; ++j) {
        const double difference = double(row_a[j]) - double(row_b[j]);
        separated = difference > 6.5 || difference < -6.5;
      }
      if (separated) continue;
      ++unseparated;
      bool same = true;
      for (size_t j = 0; j < test_count; ++j) same = same && row_a[j] == row_b[j];
      identical += same;
    }
  }
  std::printf("%zu species, %zu tests: %ld pairs not separated, %ld of them identical\n", species,
              test_count, unseparated, identical);
  return 0;
}
