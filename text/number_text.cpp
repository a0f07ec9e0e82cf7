#include "text/number_text.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "text/test_heading.h"
#include "text/utf8.h"

namespace talvorx {

namespace {

// A decimal number written as an integer of significant digits and the power of ten of the
// first of them: 1.5E-08 with seven digits is {1500000, -8}.
struct DecimalDigits {
  uint64_t digits;
  int first_exponent;
};

// The value (finite and positive) rounded to `count` significant digits, an exact tie going to
// the even neighbour (the standard library's correctly rounded conversion).
DecimalDigits NearestDigits(double value, int count) {
  char buffer[64];
  const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, value,
                                                     std::chars_format::scientific, count - 1);
  DecimalDigits result{0, 0};
  const char* p = buffer;
  for (; p < written.ptr && *p != 'e'; ++p) {
    if (*p != '.') result.digits = result.digits * 10 + static_cast<uint64_t>(*p - '0');
  }
  // The exponent: "e+07" or "e-08".
  const bool negative = p + 1 < written.ptr && p[1] == '-';
  int magnitude = 0;
  for (p += 2; p < written.ptr; ++p) magnitude = magnitude * 10 + (*p - '0');
  result.first_exponent = negative ? -magnitude : magnitude;
  return result;
}

// Whether the value (finite and positive) is exactly digits x 10^power.
bool IsExactly(double value, uint64_t digits, int power) {
  if (digits == 0) return false;
  if (power >= 0) {
    // digits x 10^power = odd x 5^power x 2^(twos + power); a double holds it only while the odd
    // factor fits its 53 bits.
    const int twos = std::countr_zero(digits);
    uint64_t odd = digits >> twos;
    for (int k = 0; k < power; ++k) {
      if (odd > (uint64_t{1} << 53) / 5) return false;
      odd *= 5;
    }
    if (odd >= (uint64_t{1} << 53)) return false;
    return std::ldexp(static_cast<double>(odd), twos + power) == value;
  }
  // value x 2^k x 5^k = digits (k = -power) holds only when 5^k divides the digits.
  const int k = -power;
  uint64_t rest = digits;
  for (int n = 0; n < k; ++n) {
    if (rest % 5 != 0) return false;
    rest /= 5;
  }
  if (rest >= (uint64_t{1} << 53)) return false;
  return std::ldexp(value, k) == static_cast<double>(rest);
}

// Seven significant digits of a finite positive single value, rounded half up on its exact
// decimal expansion.
DecimalDigits SevenDigitsHalfUp(float value) {
  const double exact = value;
  // Only an exact tie rounds differently from the nearest seven digits: then the expansion is
  // eight digits ending in 5.
  const DecimalDigits eight = NearestDigits(exact, 8);
  if (eight.digits % 10 == 5 && IsExactly(exact, eight.digits, eight.first_exponent - 7)) {
    DecimalDigits up{eight.digits / 10 + 1, eight.first_exponent};
    if (up.digits == 10'000'000) up = {1'000'000, up.first_exponent + 1};
    return up;
  }
  return NearestDigits(exact, 7);
}

// The value (finite, non-negative, below 10^9) in thousandths, rounded half up on its exact
// binary value: the double is M x 2^q with an integer M below 2^53, so 1000 x value is
// 125 x M x 2^(q + 3), and 125 x M fits 64 bits.
uint64_t ThousandthsHalfUp(double value) {
  const uint64_t bits = std::bit_cast<uint64_t>(value);
  const int biased_exponent = static_cast<int>((bits >> 52) & 0x7ff);
  const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
  const uint64_t mantissa = biased_exponent == 0 ? fraction : fraction | (uint64_t{1} << 52);
  const int power = (biased_exponent == 0 ? -1074 : biased_exponent - 1075) + 3;
  const uint64_t scaled = 125 * mantissa;
  if (power >= 0) return scaled << power;  // below 10^12: no bits are lost
  const int shift = -power;
  if (shift > 62) return 0;  // below a quarter
  return (scaled + (uint64_t{1} << (shift - 1))) >> shift;
}

}  // namespace

std::string NumberText(int32_t value) {
  const int64_t wide = value;
  std::string text(1, wide < 0 ? '-' : ' ');
  text += std::to_string(wide < 0 ? -wide : wide);
  text += ' ';
  return text;
}

std::string NumberText(float value) {
  // A value that is not a number never reaches the console through the program's own
  // arithmetic; should one arrive it is shown as 0, an infinity as the largest single value.
  if (std::isnan(value)) value = 0.0f;
  if (std::isinf(value)) {
    value = std::copysign(std::numeric_limits<float>::max(), value);
  }
  if (value == 0.0f) return " 0 ";
  return NumberLayout(value < 0, SevenSignificantDigits(std::fabs(value)));
}

SignificantDigits SevenSignificantDigits(float magnitude) {
  const DecimalDigits seven = SevenDigitsHalfUp(magnitude);
  SignificantDigits number{std::to_string(seven.digits), seven.first_exponent};
  while (number.digits.size() > 1 && number.digits.back() == '0') number.digits.pop_back();
  return number;
}

std::string NumberLayout(bool negative, const SignificantDigits& number) {
  const std::string& digits = number.digits;
  const int first_exponent = number.first_exponent;
  const int d = static_cast<int>(digits.size());
  const int e = first_exponent - (d - 1);  // power of ten of the last digit

  std::string body;
  if (std::abs(e) <= 7 && d + e <= 7) {
    if (e >= 0) {
      body.append(digits).append(static_cast<size_t>(e), '0');
    } else if (d + e >= 1) {
      body.append(digits, 0, static_cast<size_t>(d + e)).append(".");
      body.append(digits, static_cast<size_t>(d + e));
    } else {
      body.append(".").append(static_cast<size_t>(-(d + e)), '0').append(digits);
    }
  } else {
    body.append(digits, 0, 1);
    if (d > 1) body.append(".").append(digits, 1);
    body.append(first_exponent < 0 ? "E-" : "E+");
    const int magnitude = std::abs(first_exponent);
    if (magnitude < 10) body.append("0");
    body.append(std::to_string(magnitude));
  }
  std::string text(1, negative ? '-' : ' ');
  text.append(body).append(" ");
  return text;
}

std::string ShortestDigitsShifted(float value, int places) {
  if (value == 0.0f || !std::isfinite(value)) return "0";
  // The shortest digits as d.ddde+XX.
  char buffer[64];
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  const std::string_view text(buffer, static_cast<size_t>(end - buffer));
  std::string result = text.front() == '-' ? "-" : "";
  const size_t exponent_at = text.find('e');
  std::string digits;
  for (const char c : text.substr(0, exponent_at)) {
    if (c >= '0' && c <= '9') digits += c;
  }
  const int exponent = std::atoi(std::string(text.substr(exponent_at + 1)).c_str());
  // The number of digits before the point.
  const int point = exponent + 1 + places;
  const int count = static_cast<int>(digits.size());
  if (point <= 0) {
    result += "0." + std::string(static_cast<size_t>(-point), '0') + digits;
  } else if (point >= count) {
    result += digits + std::string(static_cast<size_t>(point - count), '0');
  } else {
    result += digits.substr(0, static_cast<size_t>(point)) + "." +
              digits.substr(static_cast<size_t>(point));
  }
  return result;
}

std::string ScorePicture(double value) {
  if (!std::isfinite(value)) value = 0.0;
  // Far too large for the field in any case: written as a single value behind the "%".
  if (std::fabs(value) >= 1e9) {
    std::string text = NumberText(static_cast<float>(value));
    return text.replace(0, 1, value < 0 ? "%-" : "%");
  }
  const uint64_t thousandths = ThousandthsHalfUp(std::fabs(value));
  const uint64_t decimals = thousandths % 1000;
  std::string field(value < 0 && thousandths != 0 ? "-" : "");
  field += std::to_string(thousandths / 1000);
  field += '.';
  field += static_cast<char>('0' + decimals / 100);
  field += static_cast<char>('0' + decimals / 10 % 10);
  field += static_cast<char>('0' + decimals % 10);
  if (field.size() > 5) return std::string("%").append(field);
  return std::string(5 - field.size(), ' ').append(field);
}

std::string TestLinePicture(std::string_view name, double value, char sign) {
  std::string line = TestHeading(name);
  line += "    ";
  line += ScorePicture(value);
  line += "    ";
  line += sign;
  return line;
}

}  // namespace talvorx
