#include "db/typed_number.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>

namespace talvorx {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

double ClampFinite(double value) {
  constexpr double kLargest = std::numeric_limits<double>::max();
  if (std::isnan(value)) return 0.0;
  if (value > kLargest) return kLargest;
  if (value < -kLargest) return -kLargest;
  return value;
}

// A whole number in base 8 or 16 from the digits at the start of text.
double WholeNumberValue(std::string_view text, int base) {
  double value = 0.0;
  for (char c : text) {
    const int digit = HexDigitValue(c);
    if (digit < 0 || digit >= base) break;
    value = value * base + digit;
  }
  return ClampFinite(value);
}

// Reads a matched number "[-]digits[.digits][e[sign]digits]" (no "+" before it, "e" or "E" as
// its exponent marker) in place; values beyond the double range become what strtod gives.
double MatchedNumberValue(std::string_view number) {
  double value = 0.0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error == std::errc() && end == number.data() + number.size()) return value;
  // Out of range (or, never expected, not the whole text): strtod decides as it always has,
  // the largest value for an overflow and 0 for an underflow.
  return std::strtod(std::string(number).c_str(), nullptr);
}

size_t DigitsFrom(std::string_view text, size_t pos) {
  while (pos < text.size() && IsDigit(text[pos])) ++pos;
  return pos;
}

}  // namespace

double LeadingNumberValue(std::string_view text, size_t* length) {
  // The number's extent: an optional sign, digits, an optional point with digits (at least one
  // digit in all), then an optional exponent marker E or D with an optional sign and digits.
  size_t pos = 0;
  const bool plus = pos < text.size() && text[pos] == '+';
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
  const size_t integer_end = DigitsFrom(text, pos);
  bool has_digits = integer_end > pos;
  pos = integer_end;
  if (pos < text.size() && text[pos] == '.') {
    const size_t fraction_end = DigitsFrom(text, pos + 1);
    if (has_digits || fraction_end > pos + 1) {
      has_digits = true;
      pos = fraction_end;
    }
  }
  if (!has_digits) {
    *length = 0;
    return 0.0;
  }
  const size_t mantissa_end = pos;
  bool decimal_exponent = false;  // a D marker, which from_chars does not read
  if (pos < text.size()) {
    const char marker = text[pos];
    if (marker == 'e' || marker == 'E' || marker == 'd' || marker == 'D') {
      size_t after = pos + 1;
      if (after < text.size() && (text[after] == '+' || text[after] == '-')) ++after;
      const size_t exponent_end = DigitsFrom(text, after);
      if (exponent_end > after) {
        decimal_exponent = marker == 'd' || marker == 'D';
        pos = exponent_end;
      }
    }
  }
  *length = pos;
  std::string_view number = text.substr(plus ? 1 : 0, pos - (plus ? 1 : 0));
  if (!decimal_exponent) return ClampFinite(MatchedNumberValue(number));
  std::string copy(number);
  copy[mantissa_end - (plus ? 1 : 0)] = 'e';
  return ClampFinite(MatchedNumberValue(copy));
}

double TypedNumberValue(std::string_view text) {
  std::string packed;
  for (char c : text) {
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') packed += c;
  }
  std::string_view rest = packed;
  if (!rest.empty() && rest[0] == '&') {
    rest.remove_prefix(1);
    if (!rest.empty() && (rest[0] == 'h' || rest[0] == 'H')) {
      return WholeNumberValue(rest.substr(1), 16);
    }
    if (!rest.empty() && (rest[0] == 'o' || rest[0] == 'O')) {
      return WholeNumberValue(rest.substr(1), 8);
    }
    return WholeNumberValue(rest, 8);
  }
  size_t length;
  return LeadingNumberValue(rest, &length);
}

}  // namespace talvorx
