// The figures the benchmarks take of the runs they start: the median of paired runs and a
// finished process's processor time, the same way in every benchmark.
#ifndef TALVORX_BENCH_RUN_FIGURES_H_
#define TALVORX_BENCH_RUN_FIGURES_H_

#include <sys/resource.h>
#include <sys/time.h>

#include <algorithm>
#include <vector>

namespace talvorx {

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

inline double Seconds(const timeval& time) { return double(time.tv_sec) + time.tv_usec / 1e6; }

// User and system time of a finished process (from wait4), in seconds.
inline double ProcessorSeconds(const rusage& usage) {
  return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

}  // namespace talvorx

#endif  // TALVORX_BENCH_RUN_FIGURES_H_
