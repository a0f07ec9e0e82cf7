#include "ident/scoring_path.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace talvorx {

namespace {

// The baseline: plain loops the compiler vectorises for every x86-64 processor, one species'
// step at a time in double precision.
void AddLogsBaseline(const double* logs, size_t count, float* sums) {
  for (size_t i = 0; i < count; ++i) sums[i] = static_cast<float>(double(sums[i]) + logs[i]);
}

void AddLogsToBothBaseline(const double* logs, size_t count, float* first, float* second) {
  for (size_t i = 0; i < count; ++i) {
    first[i] = static_cast<float>(double(first[i]) + logs[i]);
    second[i] = static_cast<float>(double(second[i]) + logs[i]);
  }
}

#if defined(__x86_64__)
// Eight species a step: their sums widened to double, the logarithms added, the results rounded
// back to single precision, the same operations as the baseline on twice as many lanes. Fused
// multiply-add is not enabled, and no step needs it.
__attribute__((target("avx2"))) inline __m256 AddEight(__m256 sums, const double* logs) {
  const __m256d low =
      _mm256_add_pd(_mm256_cvtps_pd(_mm256_castps256_ps128(sums)), _mm256_loadu_pd(logs));
  const __m256d high =
      _mm256_add_pd(_mm256_cvtps_pd(_mm256_extractf128_ps(sums, 1)), _mm256_loadu_pd(logs + 4));
  return _mm256_set_m128(_mm256_cvtpd_ps(high), _mm256_cvtpd_ps(low));
}

__attribute__((target("avx2"))) void AddLogsAvx2(const double* logs, size_t count, float* sums) {
  size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    _mm256_storeu_ps(sums + i, AddEight(_mm256_loadu_ps(sums + i), logs + i));
  }
  AddLogsBaseline(logs + i, count - i, sums + i);
}

__attribute__((target("avx2"))) void AddLogsToBothAvx2(const double* logs, size_t count,
                                                       float* first, float* second) {
  size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    _mm256_storeu_ps(first + i, AddEight(_mm256_loadu_ps(first + i), logs + i));
    _mm256_storeu_ps(second + i, AddEight(_mm256_loadu_ps(second + i), logs + i));
  }
  AddLogsToBothBaseline(logs + i, count - i, first + i, second + i);
}
#endif

ScoringPath AskTheProcessor() {
#if defined(__x86_64__)
  __builtin_cpu_init();
  // Every processor with AVX2 has fused multiply-add too (x86-64-v3); the exponentials use it.
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) return ScoringPath::kAvx2;
#endif
  return ScoringPath::kBaseline;
}

}  // namespace

bool ProcessorRuns(ScoringPath path) {
  return path == ScoringPath::kBaseline || FastestScoringPath() == ScoringPath::kAvx2;
}

ScoringPath FastestScoringPath() {
  static const ScoringPath fastest = AskTheProcessor();
  return fastest;
}

std::string_view ScoringPathName(ScoringPath path) {
  return path == ScoringPath::kAvx2 ? "avx2" : "baseline";
}

void AddLogs(ScoringPath path, const double* logs, size_t count, float* sums) {
#if defined(__x86_64__)
  if (path == ScoringPath::kAvx2) return AddLogsAvx2(logs, count, sums);
#endif
  AddLogsBaseline(logs, count, sums);
}

void AddLogsToBoth(ScoringPath path, const double* logs, size_t count, float* first,
                   float* second) {
#if defined(__x86_64__)
  if (path == ScoringPath::kAvx2) return AddLogsToBothAvx2(logs, count, first, second);
#endif
  AddLogsToBothBaseline(logs, count, first, second);
}

}  // namespace talvorx
