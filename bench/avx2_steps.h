// The loops over species of the AVX2 yardstick, written with AVX2 and FMA intrinsics: a test's
// step of the sums, a move of the window, the scan for the first score outside it, and both
// exponentials of every species. Each keeps the roundings of the plain loops beside them.
#ifndef TALVORX_BENCH_AVX2_STEPS_H_
#define TALVORX_BENCH_AVX2_STEPS_H_

#include <immintrin.h>

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "bench/bare_exp.h"
#include "bench/bare_scoring.h"

namespace talvorx_avx2 {

// Four single sums plus four double logarithms, evaluated in double and rounded to single.
inline __m128 AddRounded(__m128 sums, __m256d logs) {
  return _mm256_cvtpd_ps(_mm256_add_pd(_mm256_cvtps_pd(sums), logs));
}

// sums[i] = float(double(sums[i]) + logs[i]) for every species, eight at a time.
inline void AddTestLogs(const double* logs, size_t species, float* sums) {
  size_t i = 0;
  for (; i + 8 <= species; i += 8) {
    const __m128 low = AddRounded(_mm_loadu_ps(sums + i), _mm256_loadu_pd(logs + i));
    const __m128 high = AddRounded(_mm_loadu_ps(sums + i + 4), _mm256_loadu_pd(logs + i + 4));
    _mm_storeu_ps(sums + i, low);
    _mm_storeu_ps(sums + i + 4, high);
  }
  for (; i < species; ++i) sums[i] = static_cast<float>(double(sums[i]) + logs[i]);
}

// sums[i] = float(double(sums[i]) + amount) for every species.
inline void MoveAll(double amount, size_t species, float* sums) {
  const __m256d step = _mm256_set1_pd(amount);
  size_t i = 0;
  for (; i + 4 <= species; i += 4)
    _mm_storeu_ps(sums + i, AddRounded(_mm_loadu_ps(sums + i), step));
  for (; i < species; ++i) sums[i] = static_cast<float>(double(sums[i]) + amount);
}

// +1 when the first score outside the window lies above it, -1 below, 0 when none is outside.
inline int FirstOutside(const float* sums, size_t species) {
  const __m256 high = _mm256_set1_ps(talvorx_bare::kWindowHigh);
  const __m256 low = _mm256_set1_ps(talvorx_bare::kWindowLow);
  const __m256 minus_infinity = _mm256_set1_ps(-INFINITY);
  size_t i = 0;
  for (; i + 8 <= species; i += 8) {
    const __m256 s = _mm256_loadu_ps(sums + i);
    const __m256 below = _mm256_and_ps(_mm256_cmp_ps(s, low, _CMP_LT_OQ),
                                       _mm256_cmp_ps(s, minus_infinity, _CMP_NEQ_OQ));
    const int mask = _mm256_movemask_ps(_mm256_or_ps(_mm256_cmp_ps(s, high, _CMP_GT_OQ), below));
    if (mask != 0)
      return talvorx_bare::OutsideAt(sums[i + static_cast<size_t>(__builtin_ctz(mask))]);
  }
  for (; i < species; ++i) {
    if (const int side = talvorx_bare::OutsideAt(sums[i]); side != 0) return side;
  }
  return 0;
}

inline float Highest(const float* sums, size_t species) {
  __m256 highest = _mm256_set1_ps(-INFINITY);
  size_t i = 0;
  for (; i + 8 <= species; i += 8) highest = _mm256_max_ps(highest, _mm256_loadu_ps(sums + i));
  alignas(32) float lanes[8];
  _mm256_store_ps(lanes, highest);
  float result = -INFINITY;
  for (const float lane : lanes) result = lane > result ? lane : result;
  for (; i < species; ++i) result = sums[i] > result ? sums[i] : result;
  return result;
}

// exp of four doubles: exp(x) = 2^k exp(r), k the nearest whole number to x / ln 2, r the
// remainder, at most ln 2 / 2 in size, and exp(r) its Taylor polynomial of degree 12 (the first
// term left out is below 2^-52) in fused steps. For |x| below 700.
inline __m256d PolynomialExps(__m256d x) {
  const __m256d shift = _mm256_set1_pd(0x1.8p52);
  const __m256d with_shift = _mm256_fmadd_pd(x, _mm256_set1_pd(1.44269504088896338700e+00), shift);
  const __m256d k = _mm256_sub_pd(with_shift, shift);
  __m256d r = _mm256_fnmadd_pd(k, _mm256_set1_pd(6.93147180369123816490e-01), x);
  r = _mm256_fnmadd_pd(k, _mm256_set1_pd(1.90821492927058770002e-10), r);
  constexpr double kInverseFactorials[] = {1.0 / 479001600.0,
                                           1.0 / 39916800.0,
                                           1.0 / 3628800.0,
                                           1.0 / 362880.0,
                                           1.0 / 40320.0,
                                           1.0 / 5040.0,
                                           1.0 / 720.0,
                                           1.0 / 120.0,
                                           1.0 / 24.0,
                                           1.0 / 6.0,
                                           0.5,
                                           1.0,
                                           1.0};
  __m256d polynomial = _mm256_set1_pd(kInverseFactorials[0]);
  for (size_t n = 1; n < sizeof kInverseFactorials / sizeof kInverseFactorials[0]; ++n) {
    polynomial = _mm256_fmadd_pd(polynomial, r, _mm256_set1_pd(kInverseFactorials[n]));
  }
  const __m256i k_bits = _mm256_castpd_si256(with_shift);
  const __m256i scale = _mm256_slli_epi64(_mm256_add_epi64(k_bits, _mm256_set1_epi64x(1023)), 52);
  return _mm256_mul_pd(polynomial, _mm256_castsi256_pd(scale));
}

// float(exp(x)) of four doubles as the C library rounds it, and in *unsure the lanes (a bit
// each) whose rounding the polynomial cannot settle: they are taken again from the C library.
inline __m128 RoundedExps(__m256d x, int* unsure) {
  const __m256d value = PolynomialExps(x);
  const __m128 above =
      _mm256_cvtpd_ps(_mm256_mul_pd(value, _mm256_set1_pd(talvorx_bare::kAboveByMargin)));
  const __m128 below =
      _mm256_cvtpd_ps(_mm256_mul_pd(value, _mm256_set1_pd(talvorx_bare::kBelowByMargin)));
  const __m256d in_range = _mm256_and_pd(_mm256_cmp_pd(x, _mm256_set1_pd(-700.0), _CMP_GT_OQ),
                                         _mm256_cmp_pd(x, _mm256_set1_pd(700.0), _CMP_LT_OQ));
  *unsure = _mm_movemask_ps(_mm_cmpneq_ps(above, below)) | (~_mm256_movemask_pd(in_range) & 0xF);
  return above;
}

// For every species, likelihoods[i] = float(exp(score)) and relatives[i] =
// float(exp(score - perfect)), the score and the perfect column taken in double.
inline void BothExps(const float* sums, const float* perfect, size_t species, float* likelihoods,
                     float* relatives) {
  size_t i = 0;
  for (; i + 4 <= species; i += 4) {
    const __m256d scores = _mm256_cvtps_pd(_mm_loadu_ps(sums + i));
    const __m256d relative_logs = _mm256_sub_pd(scores, _mm256_cvtps_pd(_mm_loadu_ps(perfect + i)));
    int unsure_likelihoods = 0;
    int unsure_relatives = 0;
    _mm_storeu_ps(likelihoods + i, RoundedExps(scores, &unsure_likelihoods));
    _mm_storeu_ps(relatives + i, RoundedExps(relative_logs, &unsure_relatives));
    if ((unsure_likelihoods | unsure_relatives) == 0) continue;
    for (int lane = 0; lane < 4; ++lane) {
      const size_t k = i + static_cast<size_t>(lane);
      if (unsure_likelihoods >> lane & 1)
        likelihoods[k] = static_cast<float>(std::exp(double(sums[k])));
      if (unsure_relatives >> lane & 1) {
        relatives[k] = static_cast<float>(std::exp(double(sums[k]) - double(perfect[k])));
      }
    }
  }
  for (; i < species; ++i) {
    likelihoods[i] = static_cast<float>(std::exp(double(sums[i])));
    relatives[i] = static_cast<float>(std::exp(double(sums[i]) - double(perfect[i])));
  }
}

}  // namespace talvorx_avx2

#endif  // TALVORX_BENCH_AVX2_STEPS_H_
