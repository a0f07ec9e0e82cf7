// The exponentials of the yardsticks, rounded to single precision exactly as the C library's exp
// rounds them, many at once in a loop the compiler turns into vector instructions.
//
// Each value is first taken by a polynomial, good to a few units of the last double place; it is
// kept when every value within 2^-40 of it rounds to the same single value, so that the C
// library's result, as close to the true one, rounds to it too. The few that lie near a rounding
// boundary (about one in 50,000) are taken again from the C library.
#ifndef TALVORX_BENCH_BARE_EXP_H_
#define TALVORX_BENCH_BARE_EXP_H_

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace talvorx_bare {

// exp(x) = 2^k exp(r): k the nearest whole number to x / ln 2, r the remainder, at most ln 2 / 2
// in size, and exp(r) its Taylor polynomial of degree 12 (the first term left out is below
// 2^-52). For |x| below 700.
inline double PolynomialExp(double x) {
  constexpr double kInverseLn2 = 1.44269504088896338700e+00;
  // ln 2 in two parts: k times the first is exact for every k below 2^20.
  constexpr double kLn2High = 6.93147180369123816490e-01;
  constexpr double kLn2Low = 1.90821492927058770002e-10;
  // Added and taken away again, it rounds to a whole number and leaves it in the low bits.
  constexpr double kRoundingShift = 0x1.8p52;
  double k = x * kInverseLn2 + kRoundingShift;
  const uint64_t k_bits = std::bit_cast<uint64_t>(k);
  k -= kRoundingShift;
  const double r = (x - k * kLn2High) - k * kLn2Low;
  double polynomial = 1.0 / 479001600.0;  // 1 / 12!
  polynomial = polynomial * r + 1.0 / 39916800.0;
  polynomial = polynomial * r + 1.0 / 3628800.0;
  polynomial = polynomial * r + 1.0 / 362880.0;
  polynomial = polynomial * r + 1.0 / 40320.0;
  polynomial = polynomial * r + 1.0 / 5040.0;
  polynomial = polynomial * r + 1.0 / 720.0;
  polynomial = polynomial * r + 1.0 / 120.0;
  polynomial = polynomial * r + 1.0 / 24.0;
  polynomial = polynomial * r + 1.0 / 6.0;
  polynomial = polynomial * r + 0.5;
  polynomial = polynomial * r + 1.0;
  polynomial = polynomial * r + 1.0;
  // The low bits of k_bits hold k; adding the exponent bias and shifting makes 2^k.
  const double scale = std::bit_cast<double>((k_bits + 1023) << 52);
  return polynomial * scale;
}

// 1 + 2^-40 and 1 - 2^-40: a value times each rounds to the same single value when no rounding
// boundary lies within 2^-40 of it.
inline constexpr double kAboveByMargin = 1.0 + 0x1p-40;
inline constexpr double kBelowByMargin = 1.0 - 0x1p-40;

// results[i] = static_cast<float>(std::exp(arguments[i])) for i below count; unsure is room for
// count flags.
inline void RoundedExps(const double* __restrict arguments, size_t count, float* __restrict results,
                        int32_t* __restrict unsure) {
  int32_t any_unsure = 0;
  for (size_t i = 0; i < count; ++i) {
    const double x = arguments[i];
    const double value = PolynomialExp(x);
    const float above = static_cast<float>(value * kAboveByMargin);
    const float below = static_cast<float>(value * kBelowByMargin);
    results[i] = above;
    // Outside (-700, 700), not-a-number included, the polynomial's 2^k is not taken.
    const int32_t flag = (above != below) | (x > -700.0 ? 0 : 1) | (x < 700.0 ? 0 : 1);
    unsure[i] = flag;
    any_unsure |= flag;
  }
  if (any_unsure == 0) return;
  for (size_t i = 0; i < count; ++i) {
    if (unsure[i] != 0) results[i] = static_cast<float>(std::exp(arguments[i]));
  }
}

}  // namespace talvorx_bare

#endif  // TALVORX_BENCH_BARE_EXP_H_
