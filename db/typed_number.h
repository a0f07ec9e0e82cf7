// The numeric value of a typed answer or of a number in a database file: sign, digits, decimal
// point and exponent, and for typed answers also the &H (hexadecimal) and &O (octal) forms.
#ifndef TALVORX_DB_TYPED_NUMBER_H_
#define TALVORX_DB_TYPED_NUMBER_H_

#include <cmath>
#include <limits>
#include <string_view>

namespace talvorx {

// The value of a typed entry. Blanks, tabs and line ends are ignored wherever they stand
// ("1 2" is 12). The number is read from the start: an optional sign, digits, an optional
// decimal point with digits and an optional exponent (E or D in either case, an optional sign
// and digits); what follows is ignored ("3abc" is 3). "&H" starts a hexadecimal whole number,
// "&O" or "&" and a digit an octal one. No number at the start gives 0. The result is always
// finite: a value beyond the double range is clamped to the largest finite double.
double TypedNumberValue(std::string_view text);

// The number written at the very start of text (no blanks are skipped, no & forms): an
// optional sign, digits, an optional decimal point with digits, an optional exponent. Sets
// *length to the number of characters the number takes, 0 when there is none (value 0).
double LeadingNumberValue(std::string_view text, size_t* length);

// Rounds a value to single precision; values beyond the float range become the largest finite
// float of the same sign, so that no stored value is ever infinite. Every value of a
// probability file passes here, so it is written out in this header.
inline float ToSingle(double value) {
  constexpr float kLargest = std::numeric_limits<float>::max();
  if (std::isnan(value)) return 0.0f;
  if (value >= static_cast<double>(kLargest)) return kLargest;
  if (value <= -static_cast<double>(kLargest)) return -kLargest;
  return static_cast<float>(value);
}

}  // namespace talvorx

#endif  // TALVORX_DB_TYPED_NUMBER_H_
