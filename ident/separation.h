// SeparationSign is the one rule of whether a test separates two species: by more than 6.5 of
// the values as the report shows them. Section E and check's pairs no test separates go by it.
#ifndef TALVORX_IDENT_SEPARATION_H_
#define TALVORX_IDENT_SEPARATION_H_

#include <string_view>

#include "db/probability_scale.h"

namespace talvorx {

// Two values separate when their difference, rounded half to even, is more than
// kSeparatingDifference. For an even difference that is exactly when the difference itself lies
// beyond the difference and a half: 6.5 rounds down to 6, anything above it to 7 or more.
static_assert(kSeparatingDifference % 2 == 0, "a half above the difference rounds down to it");
inline constexpr double kSeparatingBound = kSeparatingDifference + 0.5;
// The bound as messages name it.
inline constexpr std::string_view kSeparatingBoundText = "6.5";

// How a test separates two species, from their values as the report shows them (see
// ShownProbability): +1 when the first is higher by more than kSeparatingBound, -1 when the
// second is, 0 when the test does not separate them. The difference is taken in double
// precision of the two values as they stand, so 9.55 and 3.05 in single precision (6.50000024
// apart) separate and 9.5 and 3 do not.
constexpr int SeparationSign(double first, double second) {
  const double difference = first - second;
  if (difference > kSeparatingBound) return 1;
  if (difference < -kSeparatingBound) return -1;
  return 0;
}

}  // namespace talvorx

#endif  // TALVORX_IDENT_SEPARATION_H_
