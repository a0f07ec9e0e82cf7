// How numbers look where no picture of the report rounds them: in the database files, in csv and
// json records. Each form reads back as the value it was made from.
#ifndef TALVORX_TEXT_WRITTEN_NUMBERS_H_
#define TALVORX_TEXT_WRITTEN_NUMBERS_H_

#include <string>

namespace talvorx {

// A double as a plain decimal without exponent, in its shortest form: 1.5e-05 is "0.000015".
std::string PlainDecimal(double value);

// The shortest digits that read back to the same value, in fixed or scientific notation as
// std::to_chars chooses: a single-precision score 0.99868286 or 1, a double 0.999 or 1e-09.
std::string ShortestText(float value);
std::string ShortestText(double value);

// A value in hundredths as the probability file writes it: 955 gives "9.55", 10 gives "0.10".
std::string HundredthsText(int hundredths);

// A typicality in the shortest form that reads back to the double ("1", "0.0101", "1.2e-10");
// one too small for a double is written from its logarithm to two digits ("3.4e-900").
std::string TypicalityText(double typicality_log);

}  // namespace talvorx

#endif  // TALVORX_TEXT_WRITTEN_NUMBERS_H_
