/*
 * Tables pair values with the exact text expected of them, so a change of notation or of one digit
 * fails. Where a text must also read back, strtof or strtod parses it and the result is compared
 * with the value it was made from.
 */
#include "text/written_numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace talvorx {
namespace {

TEST(PlainDecimalTest, ShortestDigitsWithoutExponent) {
  // 1.5e-08 and 1e21 are values whose shortest form has an exponent; here they must be written out
  // in full.
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "0"},
      {1.0, "1"},
      {-2.5, "-2.5"},
      {0.1, "0.1"},
      {0.9941992, "0.9941992"},
      {1.5e-05, "0.000015"},
      {1.5e-08, "0.000000015"},
      {1e21, "1000000000000000000000"},
      {123456.789, "123456.789"},
  };
  for (const auto& c : cases) EXPECT_EQ(PlainDecimal(c.value), c.text) << c.value;
}

TEST(ShortestTextTest, TheFewestDigitsThatReadBackToTheSameValue) {
  // The float just below 0.999f needs eight digits, because "0.999" would read back as 0.999f
  // itself.
  const struct {
    float value;
    const char* text;
  } singles[] = {
      {1.0f, "1"},
      {0.0f, "0"},
      // Its own digits, not those of the double it widens to (0.9990000128746033).
      {0.999f, "0.999"},
      {std::nextafter(0.999f, 0.0f), "0.99899995"},
      {0.99868286f, "0.99868286"},
      {1.5e-08f, "1.5e-08"},
  };
  for (const auto& c : singles) {
    EXPECT_EQ(ShortestText(c.value), c.text) << c.text;
    // strtof rounds the text straight to a float, the type whose digits were written.
    EXPECT_EQ(std::strtof(ShortestText(c.value).c_str(), nullptr), c.value) << c.text;
  }
  const struct {
    double value;
    const char* text;
  } doubles[] = {
      {0.999, "0.999"},     {0.001, "0.001"}, {1e-09, "1e-09"},
      {5.2e-05, "5.2e-05"}, {1.0, "1"},       {0.0, "0"},
  };
  for (const auto& c : doubles) EXPECT_EQ(ShortestText(c.value), c.text) << c.text;
}

TEST(HundredthsTextTest, TwoDecimalsAlways) {
  // A remainder below 10 needs its padding zero: 509 is 5 and 9 hundredths, which would otherwise
  // come out as "5.9".
  const struct {
    int hundredths;
    const char* text;
  } cases[] = {
      {955, "9.55"}, {10, "0.10"},  {1, "0.01"},     {0, "0.00"},   {5, "0.05"},
      {100, "1.00"}, {999, "9.99"}, {1000, "10.00"}, {990, "9.90"}, {509, "5.09"},
  };
  for (const auto& c : cases) EXPECT_EQ(HundredthsText(c.hundredths), c.text) << c.hundredths;
}

TEST(TypicalityTextTest, ShortestDigitsAndNeverAWrongZero) {
  // The small cases are sums of logarithms because no double holds 3.4e-900. A double can still
  // hold 2.0e-310, but below the normal range and with fewer bits, so that case too must be
  // written from the logarithm.
  const double ln10 = std::log(10.0);
  const struct {
    double log;
    const char* text;
  } cases[] = {
      {0.0, "1"},
      {std::log(0.5), "0.5"},
      // Beyond the doubles' normal range: from the logarithm, to two digits, never 0.
      {-900.0 * ln10 + std::log(3.4), "3.4e-900"},
      {-5000.0 * ln10 + std::log(9.99), "1.0e-4999"},
      {-310.0 * ln10 + std::log(2.0), "2.0e-310"},
  };
  for (const auto& c : cases) EXPECT_EQ(TypicalityText(c.log), c.text) << c.log;
  // Within the normal range, the shortest digits that read back to the double.
  for (const double log : {-0.5, -4.6, -23.0, -700.0}) {
    const std::string text = TypicalityText(log);
    EXPECT_EQ(std::strtod(text.c_str(), nullptr), std::exp(log)) << text;
    // Seventeen digits, a point and an exponent such as e-305 take 23 characters, so a longer text
    // would not be the shortest form.
    EXPECT_LE(text.size(), 24u) << text;
  }
}

}  // namespace
}  // namespace talvorx
