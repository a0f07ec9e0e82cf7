#include "ident/single_exp.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace talvorx {

namespace {

// exp(x) = 2^(k / 128) exp(r): k the nearest whole number to x 128 / ln 2, r the remainder,
// at most ln 2 / 256 in size; 2^(k / 128) is 2^(k div 128) times a table entry, exp(r) a
// polynomial of degree 5. Everything is double precision; the one rounding to single precision
// comes last.
constexpr int kTableBits = 7;
constexpr int kTableSize = 1 << kTableBits;
constexpr double kInverseLn2 = 0x1.71547652b82fep0 * kTableSize;  // 128 / ln 2
// -ln 2 / 128 in two parts: k times the first is exact for every k the arguments reach, and so
// is x plus it (x and k ln 2 / 128 lie within a factor of two of each other).
constexpr double kNegativeLn2High = -0x1.62e42fefa0000p-8;
constexpr double kNegativeLn2Low = -0x1.cf79abc9e3b3ap-47;
// Added and taken away again, it rounds to a whole number and leaves it in the low bits.
constexpr double kRoundingShift = 0x1.8p52;
constexpr double kC2 = 0x1.ffffffffffdbdp-2;
constexpr double kC3 = 0x1.555555555543cp-3;
constexpr double kC4 = 0x1.55555cf172b91p-5;
constexpr double kC5 = 0x1.1111167a4d017p-7;
// The bits of -110.0f: every argument below it (and every one of larger magnitude, so also
// -infinity) has an exponential below half the smallest single-precision number, so 0.
constexpr uint32_t kLowestKeptBits = 0xC2DC0000u;

// For i from 0 to 127: at 2 i the part of 2^(i / 128) that a double does not hold, relative to
// it; at 2 i + 1 the bits of 2^(i / 128) less i << 45, so that adding k << 45 puts k div 128
// into the exponent.
struct PowerTable {
  uint64_t entries[2 * kTableSize];
};

PowerTable MakePowerTable() {
  PowerTable table{};
  for (int i = 0; i < kTableSize; ++i) {
    const long double exact = std::exp2(static_cast<long double>(i) / kTableSize);
    const double high = static_cast<double>(exact);
    table.entries[2 * i] = std::bit_cast<uint64_t>(static_cast<double>((exact - high) / high));
    table.entries[2 * i + 1] =
        std::bit_cast<uint64_t>(high) - (static_cast<uint64_t>(i) << (52 - kTableBits));
  }
  return table;
}

const PowerTable kPowers = MakePowerTable();

// exp(x) in double precision, for x from about -700 to 700.
inline __attribute__((always_inline)) double DoubleExp(double x) {
  const uint64_t* powers = kPowers.entries;
  double k = x * kInverseLn2 + kRoundingShift;
  const uint64_t k_bits = std::bit_cast<uint64_t>(k);
  k -= kRoundingShift;
  const double r = x + k * kNegativeLn2High + k * kNegativeLn2Low;
  const uint64_t entry = 2 * (k_bits % kTableSize);
  const double tail = std::bit_cast<double>(powers[entry]);
  const double scale = std::bit_cast<double>(powers[entry + 1] + (k_bits << (52 - kTableBits)));
  const double r2 = r * r;
  const double polynomial = tail + r + r2 * (kC2 + r * kC3) + r2 * r2 * (kC4 + r * kC5);
  return scale + scale * polynomial;
}

void ExpsOfFloatsBaseline(const float* arguments, size_t count, float* results) {
  for (size_t i = 0; i < count; ++i) {
    const float result = static_cast<float>(DoubleExp(arguments[i]));
    // A mask rather than a branch keeps the loop free of control flow, so it is vectorised.
    const uint32_t keep =
        0u - static_cast<uint32_t>(std::bit_cast<uint32_t>(arguments[i]) <= kLowestKeptBits);
    results[i] = std::bit_cast<float>(std::bit_cast<uint32_t>(result) & keep);
  }
}

#if defined(__x86_64__)
// The AVX2 path takes no table, whose lookups would be gathers: exp(x) = 2^k exp(r), k the
// nearest whole number to x / ln 2, r = x - k ln 2 within ln 2 / 2, exp(r) its Taylor polynomial
// of degree 10, all in double precision with fused multiply-add (which changes no bit of a
// result: every one is checked as below). The polynomial leaves out at most 1.5 r^11 / 11!, less
// than 3.2 10^-13 of the result, and its steps add a few units in the last place: all told less
// than 3,000 units (2^-52 of the result each). Rounded to single precision it gives the C
// library's bits, which lie within 0.51 units of the exact exponential, except where a point
// halfway between two floats lies within 2^14 units: the result is then marked not-a-number and
// the C library asked (about one result in 16,000).
constexpr double kInverseLn2Plain = 0x1.71547652b82fep0;
// ln 2 in two parts: k times the first is exact for every k the arguments reach (fewer than 21
// bits), and so is x less that (x and k ln 2 lie within a factor of two of each other).
constexpr double kLn2High = 0x1.62e42fee00000p-1;
constexpr double kLn2Low = 0x1.a39ef35793c76p-33;
// The arguments whose exponential, rounded to single precision, is surely a normal float: e^-87
// is above the smallest one, 2^-126, and e^80 far below the largest.
constexpr double kLowestNormal = -87.0;
constexpr double kHighestTaken = 80.0;
// At or below it the exponential is below 2^-150, half the smallest float, so it rounds to 0.
constexpr double kSurelyZero = -104.0;
// A double keeps 29 bits below those of a float. With those bits put below the bits of 1.0, the
// point halfway between two floats lies at 1 + 2^-24; a result within 2^14 units of the last
// place of it (2^-52 each) is left to the C library.
constexpr uint64_t kBitsBelowSingle = (uint64_t{1} << 29) - 1;
constexpr uint64_t kBitsOfOne = 0x3FF0000000000000u;
constexpr double kHalfwayPosition = 1.0 + 0x1p-24;
constexpr double kDoubtMargin = 0x1p14 * 0x1p-52;
// exp(r) for r within ln 2 / 2: its Taylor polynomial of degree 10, evaluated in pairs of terms
// (Estrin's scheme) so that the chain of dependent steps is four deep rather than ten.
__attribute__((target("avx2,fma"))) inline __m256d Both(double constant, double slope, __m256d r) {
  return _mm256_fmadd_pd(_mm256_set1_pd(slope), r, _mm256_set1_pd(constant));
}

__attribute__((target("avx2,fma"))) inline __m256d Joined(__m256d low, __m256d high,
                                                          __m256d power) {
  return _mm256_fmadd_pd(high, power, low);
}

__attribute__((target("avx2,fma"))) inline __m256d TaylorExp(__m256d r) {
  const __m256d r2 = _mm256_mul_pd(r, r);
  const __m256d r4 = _mm256_mul_pd(r2, r2);
  const __m256d r8 = _mm256_mul_pd(r4, r4);
  const __m256d terms_0_3 = Joined(Both(1.0, 1.0, r), Both(1.0 / 2, 1.0 / 6, r), r2);
  const __m256d terms_4_7 =
      Joined(Both(1.0 / 24, 1.0 / 120, r), Both(1.0 / 720, 1.0 / 5040, r), r2);
  const __m256d terms_8_10 =
      Joined(Both(1.0 / 40320, 1.0 / 362880, r), _mm256_set1_pd(1.0 / 3628800), r2);
  return Joined(Joined(terms_0_3, terms_4_7, r4), terms_8_10, r8);
}

// Four exponentials rounded to single precision; not-a-number where the C library must answer.
// Four arguments that all surely give 0 (most of a large group's species lie far below the best
// match) take no polynomial.
__attribute__((target("avx2,fma"))) inline __m128 FourExps(__m256d x) {
  const __m256d zero = _mm256_cmp_pd(x, _mm256_set1_pd(kSurelyZero), _CMP_LE_OQ);
  if (_mm256_movemask_pd(zero) == 0xF) return _mm_setzero_ps();
  const __m256d not_a_number = _mm256_set1_pd(__builtin_nan(""));
  const __m256d in_range =
      _mm256_and_pd(_mm256_cmp_pd(x, _mm256_set1_pd(kLowestNormal), _CMP_GE_OQ),
                    _mm256_cmp_pd(x, _mm256_set1_pd(kHighestTaken), _CMP_LE_OQ));
  const __m256d taken = _mm256_blendv_pd(not_a_number, x, in_range);
  const __m256d shift = _mm256_set1_pd(kRoundingShift);
  __m256d k = _mm256_fmadd_pd(taken, _mm256_set1_pd(kInverseLn2Plain), shift);
  const __m256i k_bits = _mm256_castpd_si256(k);
  k = _mm256_sub_pd(k, shift);
  const __m256d r = _mm256_fnmadd_pd(k, _mm256_set1_pd(kLn2Low),
                                     _mm256_fnmadd_pd(k, _mm256_set1_pd(kLn2High), taken));
  const __m256d polynomial = TaylorExp(r);
  // The low bits of k_bits hold k; 2^k is k + 1023 in the exponent's place.
  const __m256d power = _mm256_castsi256_pd(
      _mm256_slli_epi64(_mm256_add_epi64(k_bits, _mm256_set1_epi64x(1023)), 52));
  const __m256d exponential = _mm256_mul_pd(polynomial, power);
  const __m256d position = _mm256_or_pd(
      _mm256_and_pd(exponential, _mm256_castsi256_pd(_mm256_set1_epi64x(kBitsBelowSingle))),
      _mm256_castsi256_pd(_mm256_set1_epi64x(kBitsOfOne)));
  const __m256d from_halfway = _mm256_sub_pd(position, _mm256_set1_pd(kHalfwayPosition));
  const __m256d doubtful =
      _mm256_and_pd(_mm256_cmp_pd(from_halfway, _mm256_set1_pd(kDoubtMargin), _CMP_LE_OQ),
                    _mm256_cmp_pd(from_halfway, _mm256_set1_pd(-kDoubtMargin), _CMP_GE_OQ));
  const __m256d chosen = _mm256_blendv_pd(exponential, not_a_number, doubtful);
  return _mm256_cvtpd_ps(_mm256_andnot_pd(zero, chosen));
}

// The results left not-a-number by FourExps, from the C library.
template <typename Argument>
void AskTheLibrary(const Argument* arguments, size_t count, float* results) {
  for (size_t i = 0; i < count; ++i) {
    if (std::isnan(results[i])) results[i] = static_cast<float>(std::exp(double(arguments[i])));
  }
}

__attribute__((target("avx2,fma"))) void ExpsOfFloatsAvx2(const float* arguments, size_t count,
                                                          float* results) {
  size_t i = 0;
  // Two independent groups of four a step, so that one's chain fills the other's waits.
  for (; i + 8 <= count; i += 8) {
    _mm_storeu_ps(results + i, FourExps(_mm256_cvtps_pd(_mm_loadu_ps(arguments + i))));
    _mm_storeu_ps(results + i + 4, FourExps(_mm256_cvtps_pd(_mm_loadu_ps(arguments + i + 4))));
  }
  ExpsOfFloatsBaseline(arguments + i, count - i, results + i);
  AskTheLibrary(arguments, i, results);
}

__attribute__((target("avx2,fma"))) void ExpsOfDoublesAvx2(const double* arguments, size_t count,
                                                           float* results) {
  size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    _mm_storeu_ps(results + i, FourExps(_mm256_loadu_pd(arguments + i)));
    _mm_storeu_ps(results + i + 4, FourExps(_mm256_loadu_pd(arguments + i + 4)));
  }
  for (; i < count; ++i) results[i] = static_cast<float>(std::exp(arguments[i]));
  AskTheLibrary(arguments, count, results);
}
#endif

}  // namespace

void SinglePrecisionExps(const float* arguments, size_t count, float* results, ScoringPath path) {
#if defined(__x86_64__)
  if (path == ScoringPath::kAvx2) return ExpsOfFloatsAvx2(arguments, count, results);
#endif
  (void)path;
  ExpsOfFloatsBaseline(arguments, count, results);
}

void SinglePrecisionExpsOfDoubles(const double* arguments, size_t count, float* results,
                                  ScoringPath path) {
#if defined(__x86_64__)
  if (path == ScoringPath::kAvx2) return ExpsOfDoublesAvx2(arguments, count, results);
#endif
  (void)path;
  for (size_t i = 0; i < count; ++i) results[i] = static_cast<float>(std::exp(arguments[i]));
}

}  // namespace talvorx
