// The exponentials of the scores: results rounded to single precision, many at once in loops the
// compiler turns into vector instructions, with the bits of the C library's exp.
#ifndef TALVORX_IDENT_SINGLE_EXP_H_
#define TALVORX_IDENT_SINGLE_EXP_H_

#include <cstddef>

#include "ident/scoring_path.h"

namespace talvorx {

// results[i] = exp(arguments[i]) rounded to single precision, for i from 0 to count - 1. For
// every float argument from -infinity up to 80 (all the window leaves a log score) the result
// has the same bits as static_cast<float>(std::exp(double(argument))) from the C library: the
// program bench/exp_check.cpp compares them on every such float. Arguments at or below -110 give
// 0; arguments above 80 and not-a-number are outside what is compared. The AVX2 path takes
// them as SinglePrecisionExpsOfDoubles does.
void SinglePrecisionExps(const float* arguments, size_t count, float* results,
                         ScoringPath path = FastestScoringPath());

// results[i] = static_cast<float>(std::exp(arguments[i])) for double arguments, bit for bit for
// every argument: the baseline asks the C library for each; the AVX2 path takes the exponential
// in double precision to within a few units in its last place and asks the C library only where
// that leaves the rounding to single precision in any doubt (a result near a point halfway
// between two floats, a subnormal or infinite float, an argument outside -87 to 80 that does not
// surely give 0).
void SinglePrecisionExpsOfDoubles(const double* arguments, size_t count, float* results,
                                  ScoringPath path = FastestScoringPath());

}  // namespace talvorx

#endif  // TALVORX_IDENT_SINGLE_EXP_H_
