// How numbers look on the console: NumberText for numbers printed without a picture, and the
// report's format pictures "#.###" and the 18-character test line.
#ifndef TALVORX_TEXT_NUMBER_TEXT_H_
#define TALVORX_TEXT_NUMBER_TEXT_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace talvorx {

// A sign position (blank or minus), the digits and one trailing blank: 42 gives " 42 ". The
// dialogue's counts are 16-bit; a database's counts elsewhere reach 32 bits.
std::string NumberText(int32_t value);
// Single precision: its SevenSignificantDigits in NumberLayout, " 0 " for 0: 7 significant
// digits rounded half up on the exact decimal expansion, trailing zeros dropped, fixed notation
// while it is short enough, otherwise "1.5E-08" form. A value that is not a number shows as 0, an
// infinity as the largest single value of its sign.
std::string NumberText(float value);

// A number as its significant digits and the power of ten of the first of them: 1.5E-08 is
// {"15", -8}, 1200 is {"12", 3}.
struct SignificantDigits {
  std::string digits;  // one at least, neither the first nor the last a 0
  int first_exponent;
};

// The digits of NumberText: those of magnitude (finite, above 0) rounded to seven significant
// digits, half up on its exact decimal expansion, trailing zeros dropped.
SignificantDigits SevenSignificantDigits(float magnitude);

// The layout of NumberText: a sign position (blank or minus), the number, one trailing blank.
// Fixed notation while the number is below 10^7 and its last digit stands at 10^-7 or above
// ("1200", "12.5", ".0000005"); otherwise one digit, the others behind a point, and a signed
// exponent of at least two digits ("1E+07", "1.5E-08").
std::string NumberLayout(bool negative, const SignificantDigits& number);

// The shortest decimal digits that read back to value, the point moved `places` places to the
// right (to the left when negative), as a plain decimal without exponent: 9.55 and 1 give
// "95.5", 9.55 and -1 give "0.955". Never a binary product. "0" for 0 and for what is not finite.
std::string ShortestDigitsShifted(float value, int places);

// The picture "#.###": one digit, a point and three decimals, rounded half up; a value that does
// not fit is written in full behind a "%".
std::string ScorePicture(double value);

// The pictures "\  \_ _ _ _ #.###_ _ _ _ _-" and "..._+": the TestHeading of name, four blanks, the
// value as "#.###", four blanks and the sign: 18 characters.
std::string TestLinePicture(std::string_view name, double value, char sign);

}  // namespace talvorx

#endif  // TALVORX_TEXT_NUMBER_TEXT_H_
