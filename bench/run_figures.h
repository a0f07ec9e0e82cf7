// The figures the benchmarks take of the runs they start: the median of paired runs, a finished
// process's processor time and the machine's load beside them, the same way in every benchmark.
#ifndef TALVORX_BENCH_RUN_FIGURES_H_
#define TALVORX_BENCH_RUN_FIGURES_H_

#include <sys/resource.h>
#include <sys/time.h>

#include <algorithm>
#include <cstdlib>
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

// The machine's load average over the last minute, as uptime shows it; -1 when unknown. Taken
// beside the figures: on a shared machine they mean little without it.
inline double OneMinuteLoad() {
  double load[1] = {-1.0};
  return getloadavg(load, 1) == 1 ? load[0] : -1.0;
}

}  // namespace talvorx

#endif  // TALVORX_BENCH_RUN_FIGURES_H_
