// The chance of a "+" that the guidance takes from a value of the 0-10 scale (the next test's
// gain, the evaluation's separation and self-test): the value over 10, held within 0.001 and 0.999.
#ifndef TALVORX_IDENT_POSITIVE_CHANCE_H_
#define TALVORX_IDENT_POSITIVE_CHANCE_H_

#include <algorithm>

namespace talvorx {

inline constexpr double kLowestChance = 0.001;
inline constexpr double kHighestChance = 0.999;

// A value that is not a number counts as the lowest.
inline double PositiveChance(float value) {
  const double chance = static_cast<double>(value) / 10.0;
  if (!(chance > kLowestChance)) return kLowestChance;
  return std::min(chance, kHighestChance);
}

}  // namespace talvorx

#endif  // TALVORX_IDENT_POSITIVE_CHANCE_H_
