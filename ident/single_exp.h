// The exponentials of the window's log scores: single-precision arguments, results rounded to
// single precision, many at once in a loop the compiler turns into vector instructions.
#ifndef TALVORX_IDENT_SINGLE_EXP_H_
#define TALVORX_IDENT_SINGLE_EXP_H_

#include <cstddef>

namespace talvorx {

// results[i] = exp(arguments[i]) rounded to single precision, for i from 0 to count - 1. For
// every float argument from -infinity up to 80 (all the window leaves a log score) the result
// has the same bits as static_cast<float>(std::exp(double(argument))) from the C library: the
// program bench/exp_check.cpp compares them on every such float. Arguments at or below -110 give
// 0; arguments above 80 and not-a-number are outside what is compared.
void SinglePrecisionExps(const float* arguments, size_t count, float* results);

}  // namespace talvorx

#endif  // TALVORX_IDENT_SINGLE_EXP_H_
