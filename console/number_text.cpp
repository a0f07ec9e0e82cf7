#include "console/number_text.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "console/text.h"

namespace talvorx {

namespace {

// The exact decimal expansion of a finite double: its significant digits (the first one
// non-zero, unless the value is zero) and the power of ten of the first digit.
void ExactDigits(double value, std::string* digits, int* exponent) {
  char buffer[1100];
  // A double's exact expansion never has more than 767 significant digits.
  std::snprintf(buffer, sizeof buffer, "%.780e", std::fabs(value));
  std::string text(buffer);
  const size_t e_pos = text.find('e');
  *exponent = std::stoi(text.substr(e_pos + 1));
  digits->clear();
  for (size_t k = 0; k < e_pos; ++k) {
    if (text[k] != '.') digits->push_back(text[k]);
  }
}

// Rounds a digit string half up to `count` digits; returns true when the rounding carried into a
// new leading digit (9.99 to 10.0), in which case the digits are "1" followed by zeros.
bool RoundHalfUp(std::string* digits, size_t count) {
  if (digits->size() <= count) return false;
  const bool up = (*digits)[count] >= '5';
  digits->resize(count);
  if (!up) return false;
  for (size_t k = count; k-- > 0;) {
    if ((*digits)[k] != '9') {
      ++(*digits)[k];
      return false;
    }
    (*digits)[k] = '0';
  }
  digits->insert(digits->begin(), '1');
  digits->pop_back();
  return true;
}

}  // namespace

std::string NumberText(int16_t value) {
  const int wide = value;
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
  std::string digits;
  int first_exponent;
  ExactDigits(value, &digits, &first_exponent);
  if (RoundHalfUp(&digits, 7)) ++first_exponent;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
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
  std::string text(1, value < 0 ? '-' : ' ');
  text.append(body).append(" ");
  return text;
}

std::string ScorePicture(double value) {
  if (!std::isfinite(value)) value = 0.0;
  // Digits of the exact value rounded half up at the third decimal.
  // Far too large for the field in any case; keeps the buffer below bounded.
  if (std::fabs(value) >= 1e9) {
    std::string text = NumberText(static_cast<float>(value));
    return text.replace(0, 1, value < 0 ? "%-" : "%");
  }
  char buffer[1200];
  std::snprintf(buffer, sizeof buffer, "%.1100f", std::fabs(value));
  const std::string text(buffer);
  const size_t point = text.find('.');
  // A leading 0 takes any carry, so the point stays where it is.
  std::string digits("0");
  digits.append(text, 0, point).append(text, point + 1);
  RoundHalfUp(&digits, point + 1 + 3);
  std::string integer = digits.substr(0, digits.size() - 3);
  const std::string decimals = digits.substr(digits.size() - 3);
  const size_t nonzero = integer.find_first_not_of('0');
  integer = nonzero == std::string::npos ? "0" : integer.substr(nonzero);
  const bool negative = value < 0 && (integer != "0" || decimals != "000");
  std::string field(negative ? "-" : "");
  field.append(integer).append(".").append(decimals);
  if (field.size() > 5) return std::string("%").append(field);
  return std::string(5 - field.size(), ' ').append(field);
}

std::string TestLinePicture(std::string_view name, double value, char sign) {
  std::string line = FirstCharacters(name, 4);
  line += std::string(4 - CharacterCount(line), ' ');
  line += "    ";
  line += ScorePicture(value);
  line += "    ";
  line += sign;
  return line;
}

}  // namespace talvorx
