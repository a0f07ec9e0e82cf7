/*
 * Turns numbers into text, using std::to_chars where shortest digits are wanted, so that the
 * result does not depend on the locale. Hundredths are put together from integers, and a
 * typicality below the normal doubles is built from its logarithm.
 */
#include "text/written_numbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace talvorx {

std::string PlainDecimal(double value) {
  // The largest double has 309 digits before the point and the smallest some 324 decimals, so the
  // buffer holds the longest text with its sign.
  char text[400];
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
  return std::string(text, result.ptr);
}

std::string ShortestText(float value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::string ShortestText(double value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::string HundredthsText(int hundredths) {
  const int whole = hundredths / 100;
  const int rest = hundredths % 100;
  return std::to_string(whole) + (rest < 10 ? ".0" : ".") + std::to_string(rest);
}

std::string TypicalityText(double typicality_log) {
  const double typicality = std::exp(typicality_log);
  if (typicality >= std::numeric_limits<double>::min()) return ShortestText(typicality);
  // Below the doubles' normal range: ten to the power of the logarithm, split into a mantissa
  // from 1 to 10 and a whole exponent.
  const double decimal_log = typicality_log / std::log(10.0);
  double exponent = std::floor(decimal_log);
  double mantissa = std::pow(10.0, decimal_log - exponent);
  // A mantissa that "%.1f" would print as 10.0 moves up a decade: 9.99e-5000 gives 9.99 * 10,
  // rounded to 100, so it becomes 0.999e-4999 and prints as 1.0e-4999.
  if (std::round(mantissa * 10.0) >= 100.0) {
    mantissa /= 10.0;
    exponent += 1.0;
  }
  char text[48];
  std::snprintf(text, sizeof text, "%.1fe%.0f", mantissa, exponent);
  return text;
}

}  // namespace talvorx
