// The exponentials of the bare yardstick, rounded to single precision exactly as the C library's
// exp rounds them, many at once in a loop the compiler turns into vector instructions.
//
// Each value is first taken from a table and a polynomial, good to a few units of the last
// double place; it is kept when every value within 2^-40 of it rounds to the same single value, so
// that the C library's result, as close to the true one, rounds to it too. The few that lie near a
// rounding boundary (about one in 50,000) are taken again from the C library.
#ifndef TALVORX_BENCH_BARE_EXP_H_
#define TALVORX_BENCH_BARE_EXP_H_

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace talvorx_bare {

// exp(x) = 2^(k / 128) exp(r): k the nearest whole number to x 128 / ln 2, r the remainder, at
// most ln 2 / 256 in size, exp(r) - 1 its Taylor polynomial of degree 5 (the first term left out
// is below 2^-60), and 2^(k / 128) a table entry for k mod 128 with k div 128 added to its
// exponent. For |x| below 700.
struct PowersOfTwo {
  // At i the bits of 2^(i / 128) less i << 45, so that adding k << 45 puts k div 128 into the
  // exponent.
  uint64_t bits[128];
};

inline PowersOfTwo MakePowersOfTwo() {
  PowersOfTwo powers{};
  for (uint64_t i = 0; i < 128; ++i) {
    powers.bits[i] = std::bit_cast<uint64_t>(std::exp2(double(i) / 128.0)) - (i << 45);
  }
  return powers;
}

inline const PowersOfTwo kPowersOfTwo = MakePowersOfTwo();

inline double TableExp(double x) {
  constexpr double kScaledInverseLn2 = 1.44269504088896338700e+00 * 128.0;
  // ln 2 / 128 in two parts: k times the first is exact for every k below 2^20.
  constexpr double kScaledLn2High = 6.93147180369123816490e-01 / 128.0;
  constexpr double kScaledLn2Low = 1.90821492927058770002e-10 / 128.0;
  // Added and taken away again, it rounds to a whole number and leaves it in the low bits.
  constexpr double kRoundingShift = 0x1.8p52;
  double k = x * kScaledInverseLn2 + kRoundingShift;
  const uint64_t k_bits = std::bit_cast<uint64_t>(k);
  k -= kRoundingShift;
  const double r = (x - k * kScaledLn2High) - k * kScaledLn2Low;
  const double scale = std::bit_cast<double>(kPowersOfTwo.bits[k_bits % 128] + (k_bits << 45));
  const double r2 = r * r;
  const double polynomial =
      r + r2 * (0.5 + r * (1.0 / 6.0)) + r2 * r2 * (1.0 / 24.0 + r * (1.0 / 120.0));
  return scale + scale * polynomial;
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
    const double value = TableExp(x);
    const float above = static_cast<float>(value * kAboveByMargin);
    const float below = static_cast<float>(value * kBelowByMargin);
    results[i] = above;
    // Outside (-700, 700), not-a-number included, the table's power of two is not taken.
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
