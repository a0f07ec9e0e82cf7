// The digits of the number forms against the straightforward formatter they replaced, which read
// every digit of the exact expansion from printf: the same digits, and the same picture, for every
// value drawn here. How NumberText lays its digits out is tested in number_text_test.cpp.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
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

// Seven significant digits of a finite single value's magnitude from its exact expansion, rounded
// half up, trailing zeros dropped.
SignificantDigits ReferenceSevenDigits(float value) {
  SignificantDigits number{"", 0};
  ExactDigits(value, &number.digits, &number.first_exponent);
  if (RoundHalfUp(&number.digits, 7)) ++number.first_exponent;
  while (number.digits.size() > 1 && number.digits.back() == '0') number.digits.pop_back();
  return number;
}

// "DIGITSeEXPONENT", so that a difference shows in the failure.
std::string Shown(const SignificantDigits& number) {
  return number.digits + "e" + std::to_string(number.first_exponent);
}

// The digits NumberText writes for a value, against the yardstick; zero and what is not finite
// never reach the digits.
void ExpectReferenceDigits(float value) {
  if (value == 0.0f || !std::isfinite(value)) return;
  ASSERT_EQ(Shown(SevenSignificantDigits(std::fabs(value))), Shown(ReferenceSevenDigits(value)))
      << std::hexfloat << value;
}

std::string ReferenceScorePicture(double value) {
  if (!std::isfinite(value)) value = 0.0;
  if (std::fabs(value) >= 1e9) {
    std::string text = NumberLayout(value < 0, ReferenceSevenDigits(static_cast<float>(value)));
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

// Floats drawn from every bit pattern: all magnitudes, subnormals included.
TEST(NumberTextDifferentialTest, SingleValuesOfEveryMagnitude) {
  std::mt19937 random(20261223);
  for (int n = 0; n < 60000; ++n) {
    const float value = std::bit_cast<float>(static_cast<uint32_t>(random()));
    ASSERT_NO_FATAL_FAILURE(ExpectReferenceDigits(value));
  }
}

// The values the program prints: probabilities and shares between 0 and 10, as singles, and the
// same singles divided by ten in double as the report's pictures receive them.
TEST(NumberTextDifferentialTest, ProbabilitiesAndTheirTenths) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> probability(0.0f, 10.0f);
  for (int n = 0; n < 40000; ++n) {
    const float value = probability(random);
    ASSERT_NO_FATAL_FAILURE(ExpectReferenceDigits(value));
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
    ASSERT_NO_FATAL_FAILURE(ExpectReferenceDigits(single));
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
