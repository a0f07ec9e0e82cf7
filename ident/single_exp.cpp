#include "ident/single_exp.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace talvorx {

namespace {

// exp(x) = 2^(k / 128) exp(r): k the nearest whole number to x 128 / ln 2, r the remainder,
// at most ln 2 / 256 in size; 2^(k / 128) is 2^(k div 128) times a table entry, exp(r) a
// polynomial of degree 5. Everything is double precision; the one rounding to single precision
// comes last.
constexpr int kTableBits = 7;
constexpr int kTableSize = 1 << kTableBits;
constexpr double kInverseLn2 = 0x1.71547652b82fep0 * kTableSize;  // 128 / ln 2
// -ln 2 / 128 in two parts: k times the first is exact for every k the arguments reach.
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

}  // namespace

void SinglePrecisionExps(const float* arguments, size_t count, float* results) {
  const uint64_t* powers = kPowers.entries;
  for (size_t i = 0; i < count; ++i) {
    const double x = arguments[i];
    double k = x * kInverseLn2 + kRoundingShift;
    const uint64_t k_bits = std::bit_cast<uint64_t>(k);
    k -= kRoundingShift;
    const double r = x + k * kNegativeLn2High + k * kNegativeLn2Low;
    const uint64_t entry = 2 * (k_bits % kTableSize);
    const double tail = std::bit_cast<double>(powers[entry]);
    const double scale = std::bit_cast<double>(powers[entry + 1] + (k_bits << (52 - kTableBits)));
    const double r2 = r * r;
    const double polynomial = tail + r + r2 * (kC2 + r * kC3) + r2 * r2 * (kC4 + r * kC5);
    const float result = static_cast<float>(scale + scale * polynomial);
    // A mask rather than a branch keeps the loop free of control flow, so it is vectorised.
    const uint32_t keep =
        0u - static_cast<uint32_t>(std::bit_cast<uint32_t>(arguments[i]) <= kLowestKeptBits);
    results[i] = std::bit_cast<float>(std::bit_cast<uint32_t>(result) & keep);
  }
}

}  // namespace talvorx
