// The processors this process may run on, which may be fewer than the machine has: what nproc
// prints, and the N of the identify --jobs N benchmarks.
#ifndef TALVORX_BENCH_USABLE_PROCESSORS_H_
#define TALVORX_BENCH_USABLE_PROCESSORS_H_

#include <sched.h>

#include <thread>

namespace talvorx {

inline int UsableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
  return static_cast<int>(std::thread::hardware_concurrency());
}

}  // namespace talvorx

#endif  // TALVORX_BENCH_USABLE_PROCESSORS_H_
