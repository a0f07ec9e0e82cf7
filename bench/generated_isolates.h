// The isolate lines of the identify benchmarks: STRAIN,RESULTS, one isolate a line, about a
// third of the tests not done and the rest "+" or "-", the same on every run.
#ifndef TALVORX_BENCH_GENERATED_ISOLATES_H_
#define TALVORX_BENCH_GENERATED_ISOLATES_H_

#include <string>

namespace talvorx {

inline std::string GeneratedIsolates(int isolates, int tests) {
  std::string text;
  unsigned state = 1234;
  for (int k = 1; k <= isolates; ++k) {
    text += "ISOLATE-" + std::to_string(k) + ",";
    for (int j = 0; j < tests; ++j) {
      state = state * 1664525u + 1013904223u;
      text += "+-0"[(state >> 12) % 3];
    }
    text += '\n';
  }
  return text;
}

}  // namespace talvorx

#endif  // TALVORX_BENCH_GENERATED_ISOLATES_H_
