// The scale of ProbabilityMatrix and the bounds read on it: P is 10 times the fraction of strains
// positive, single precision; scoring, the report and the database checks all read these.
#ifndef TALVORX_DB_PROBABILITY_SCALE_H_
#define TALVORX_DB_PROBABILITY_SCALE_H_

#include <string_view>

namespace talvorx {

// The top of the scale: P = 10 means every strain is positive.
inline constexpr float kScaleTop = 10.0f;
// The usable scale, both ends included: a logarithm of P and of 10 - P is defined on it. Values
// at or beyond its ends are bound to them where a logarithm would be undefined, and an own
// database of the current edition refuses values outside it.
inline constexpr float kUsableLowest = 0.01f;
inline constexpr float kUsableHighest = 9.99f;
// The usable scale as messages name it.
inline constexpr std::string_view kUsableScaleText = "0.01 to 9.99";
// From here on "+" is the more probable result (the perfect score); the check's typical isolate
// takes "+" only above it and leaves a test of exactly this value (also "no data") not done.
inline constexpr float kHalfScale = 5.0f;
// A "+" result disagrees with a species at or below kMostlyNegative, a "-" result with one above
// kMostlyPositive.
inline constexpr float kMostlyNegative = 2.5f;
inline constexpr float kMostlyPositive = 7.5f;
// A test separates two species when their values, rounded half to even, differ by more than
// this: a difference of more than 6.5 on the scale.
inline constexpr int kSeparatingDifference = 6;

}  // namespace talvorx

#endif  // TALVORX_DB_PROBABILITY_SCALE_H_
