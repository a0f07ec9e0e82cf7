// The number forms against the straightforward formatter they replaced, which read every digit of
// the exact expansion from printf: the same text for every value drawn here.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "text/number_text.h"

namespace talvorx {
namespace {

// The exact decimal expansion of a finite double: its significant digits and the power of ten
// of the first one.
void ExactDigits(double value, std::string* digits, int* exponent) {
  char buffer[1100];
  std::snprintf(buffer, sizeof buffer, "%.780e", std::fabs(value));
  const std::string text(buffer);
  const size_t e_pos = text.find('e');
  *exponent = std::stoi(text.substr(e_pos + 1));
  digits->clear();
  for (size_t k = 0; k < e_pos; ++k) {
    if (text[k] != '.') digits->push_back(text[k]);
  }
}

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

std::string ReferenceNumberText(float value) {
  if (std::isnan(value)) value = 0.0f;
  if (std::isinf(value)) value = std::copysign(std::numeric_limits<float>::max(), value);
  if (value == 0.0f) return " 0 ";
  std::string digits;
  int first_exponent;
  ExactDigits(value, &digits, &first_exponent);
  if (RoundHalfUp(&digits, 7)) ++first_exponent;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int d = static_cast<int>(digits.size());
  const int e = first_exponent - (d - 1);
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

std::string ReferenceScorePicture(double value) {
  if (!std::isfinite(value)) value = 0.0;
  if (std::fabs(value) >= 1e9) {
    std::string text = ReferenceNumberText(static_cast<float>(value));
    return text.replace(0, 1, value < 0 ? "%-" : "%");
  }
  char buffer[1200];
  std::snprintf(buffer, sizeof buffer, "%.1100f", std::fabs(value));
  const std::string text(buffer);
  const size_t point = text.find('.');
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

// Floats drawn from every bit pattern: all magnitudes, signs, subnormals and the non-numbers.
TEST(NumberTextDifferentialTest, SingleValuesOfEveryMagnitude) {
  std::mt19937 random(20261223);
  for (int n = 0; n < 60000; ++n) {
    const float value = std::bit_cast<float>(static_cast<uint32_t>(random()));
    ASSERT_EQ(NumberText(value), ReferenceNumberText(value)) << std::hexfloat << value;
  }
}

// The values the program prints: probabilities and shares between 0 and 10, as singles, and the
// same singles divided by ten in double as the report's pictures receive them.
TEST(NumberTextDifferentialTest, ProbabilitiesAndTheirTenths) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> probability(0.0f, 10.0f);
  for (int n = 0; n < 40000; ++n) {
    const float value = probability(random);
    ASSERT_EQ(NumberText(value), ReferenceNumberText(value)) << std::hexfloat << value;
    const double tenth = static_cast<double>(value) / 10;
    ASSERT_EQ(ScorePicture(tenth), ReferenceScorePicture(tenth)) << std::hexfloat << tenth;
    ASSERT_EQ(ScorePicture(-tenth), ReferenceScorePicture(-tenth)) << std::hexfloat << tenth;
  }
}

// Every probability of up to three decimals (k / 1000) divided by ten, with its neighbours one
// unit in the last place away, through the picture, and the probability as a single.
TEST(NumberTextDifferentialTest, DecimalTenthsAndTheirNeighbours) {
  for (int k = 0; k <= 30000; ++k) {
    const double tenth = k / 1000.0 / 10;
    for (const double value : {tenth, std::nextafter(tenth, 0.0), std::nextafter(tenth, 1e300)}) {
      ASSERT_EQ(ScorePicture(value), ReferenceScorePicture(value)) << std::hexfloat << value;
    }
    const float single = static_cast<float>(k / 1000.0);
    ASSERT_EQ(NumberText(single), ReferenceNumberText(single)) << std::hexfloat << single;
  }
}

// Doubles of every magnitude the picture writes in full, up to the switch to the single form.
TEST(NumberTextDifferentialTest, PictureOfEveryMagnitude) {
  std::mt19937_64 random(99);
  std::uniform_real_distribution<double> exponent(-40.0, 9.2);
  for (int n = 0; n < 50000; ++n) {
    const double value = std::pow(10.0, exponent(random)) * (n % 2 == 0 ? 1 : -1);
    ASSERT_EQ(ScorePicture(value), ReferenceScorePicture(value)) << std::hexfloat << value;
  }
}

}  // namespace
}  // namespace talvorx
