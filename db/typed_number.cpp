#include "db/typed_number.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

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

}  // namespace

double LeadingNumberValue(std::string_view text, size_t* length) {
  // The matched characters are copied into a plain "[-]digits.digitsE[-]digits" text, which
  // strtod reads exactly in the C locale's notation.
  std::string number;
  size_t pos = 0;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) number += text[pos++];
  bool has_digits = false;
  while (pos < text.size() && IsDigit(text[pos])) {
    number += text[pos++];
    has_digits = true;
  }
  if (pos < text.size() && text[pos] == '.') {
    size_t after = pos + 1;
    std::string fraction;
    while (after < text.size() && IsDigit(text[after])) fraction += text[after++];
    if (has_digits || !fraction.empty()) {
      number += '.';
      number += fraction;
      has_digits = true;
      pos = after;
    }
  }
  if (!has_digits) {
    *length = 0;
    return 0.0;
  }
  if (pos < text.size()) {
    const char marker = text[pos];
    if (marker == 'e' || marker == 'E' || marker == 'd' || marker == 'D') {
      size_t after = pos + 1;
      std::string exponent = "e";
      if (after < text.size() && (text[after] == '+' || text[after] == '-')) {
        exponent += text[after++];
      }
      bool exponent_digits = false;
      while (after < text.size() && IsDigit(text[after])) {
        exponent += text[after++];
        exponent_digits = true;
      }
      if (exponent_digits) {
        number += exponent;
        pos = after;
      }
    }
  }
  *length = pos;
  return ClampFinite(std::strtod(number.c_str(), nullptr));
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

float ToSingle(double value) {
  constexpr float kLargest = std::numeric_limits<float>::max();
  if (std::isnan(value)) return 0.0f;
  if (value >= static_cast<double>(kLargest)) return kLargest;
  if (value <= -static_cast<double>(kLargest)) return -kLargest;
  return static_cast<float>(value);
}

}  // namespace talvorx
