/*
 * Checks number reading with tables of edge cases and then with random texts. TypedNumberValue
 * drops blanks and handles the & forms before it hands the rest to LeadingNumberValue, which also
 * reports the length it took; ToSingle then narrows the value to a float. The random test compares
 * LeadingNumberValue with CopiedNumberValue, a separate reading built on strtod.
 */
#include "db/typed_number.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

namespace talvorx {
namespace {

struct NumberCase {
  std::string text;
  double value;
};

TEST(TypedNumberTest, ReadsTheNumberAtTheStartOfTheEntry) {
  // An exponent counts only with digits, so "2e+" is 2. After a bare & the digits are octal: "&17"
  // is 1 * 8 + 7 = 15, and "&18" stops at the 8 and gives 1.
  const NumberCase cases[] = {
      {"", 0},      {"abc", 0},    {"3abc", 3},    {"1 2", 12},  {" 4\t.\r\n5", 4.5},
      {"-2", -2},   {"+7", 7},     {".5", 0.5},    {"5.", 5},    {"-.25", -0.25},
      {"1e2", 100}, {"1E+2", 100}, {"25e-1", 2.5}, {"1d2", 100}, {"1D-1", 0.1},
      {"2e", 2},    {"2e+", 2},    {"2.5.3", 2.5}, {"--3", 0},   {".", 0},
      {"-", 0},     {"&H1F", 31},  {"&hff", 255},  {"&O17", 15}, {"&o7", 7},
      {"&17", 15},  {"&18", 1},    {"&", 0},       {"&Hg", 0},   {"& H 1 0", 16},
      {"9.4", 9.4}, {"0", 0},
  };
  for (const NumberCase& c : cases) {
    EXPECT_DOUBLE_EQ(TypedNumberValue(c.text), c.value) << "entry \"" << c.text << "\"";
  }
}

TEST(TypedNumberTest, HugeNumbersStayFinite) {
  for (const char* text : {"1e999", "-1e999", "9e99999999999999999999"}) {
    const double value = TypedNumberValue(text);
    EXPECT_TRUE(std::isfinite(value)) << text;
    EXPECT_TRUE(std::isfinite(ToSingle(value))) << text;
  }
  // 1e39 is an ordinary double but lies above FLT_MAX, about 3.4e38, so ToSingle has to clamp it.
  EXPECT_EQ(ToSingle(1e39), FLT_MAX);
  EXPECT_EQ(ToSingle(-1e39), -FLT_MAX);
  EXPECT_EQ(ToSingle(0.1), 0.1f);
}

TEST(TypedNumberTest, LeadingNumberTellsHowManyCharactersItTook) {
  // Starts at a value no case expects, so a length left unset would show, even where 0 is due.
  size_t length = 99;
  EXPECT_DOUBLE_EQ(LeadingNumberValue("1.5e3x", &length), 1500.0);
  EXPECT_EQ(length, 5u);
  EXPECT_DOUBLE_EQ(LeadingNumberValue(" 1", &length), 0.0);
  EXPECT_EQ(length, 0u);
  EXPECT_DOUBLE_EQ(LeadingNumberValue("7e+z", &length), 7.0);
  EXPECT_EQ(length, 1u);
}

// The rules where reading in place could differ from the C library: no "nan" or "inf", a "+"
// sign, a D exponent, and values beyond the float range at either end.
TEST(TypedNumberTest, ItemsInPlaceKeepTheRulesOfTheFiles) {
  struct ItemCase {
    const char* text;
    size_t length;
    float stored;
  };
  // The length includes a leading "+", although it is cut off before conversion. "0x1p3" gives
  // only its 0, where strtod alone would read a hexadecimal 8. "1e-50" fits a double and becomes 0
  // only as a float.
  const ItemCase cases[] = {
      {"nan", 0, 0.0f},      {"inf", 0, 0.0f},     {"-infinity", 0, 0.0f}, {"+5", 2, 5.0f},
      {"1.5d3", 5, 1500.0f}, {"1.5D-1", 6, 0.15f}, {"1e400", 5, FLT_MAX},  {"-1e400", 6, -FLT_MAX},
      {"1e-50", 5, 0.0f},    {"1e-400", 6, 0.0f},  {"0x1p3", 1, 0.0f},     {"5.", 2, 5.0f},
      {".5", 2, 0.5f},       {"+.5e+1", 6, 5.0f},  {"00012", 5, 12.0f},
  };
  for (const ItemCase& c : cases) {
    size_t length = 99;
    const float stored = ToSingle(LeadingNumberValue(c.text, &length));
    EXPECT_EQ(length, c.length) << c.text;
    EXPECT_EQ(stored, c.stored) << c.text;
  }
}

// The number as it was read before: the matched characters copied into "[-]d.de[-]d" form for
// strtod.
double CopiedNumberValue(const std::string& text) {
  std::string number;
  size_t pos = 0;
  auto digit = [&](size_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) number += text[pos++];
  bool has_digits = false;
  while (digit(pos)) number += text[pos++], has_digits = true;
  if (pos < text.size() && text[pos] == '.') {
    size_t after = pos + 1;
    std::string fraction;
    while (digit(after)) fraction += text[after++];
    // The point is taken only with a digit on at least one side: "5." and ".5" are numbers, "." is
    // not.
    if (has_digits || !fraction.empty())
      number += '.', number += fraction, has_digits = true, pos = after;
  }
  if (!has_digits) return 0.0;
  if (pos < text.size() && std::string("eEdD").find(text[pos]) != std::string::npos) {
    size_t after = pos + 1;
    // Starting with "e" turns a D marker into one that strtod reads.
    std::string exponent = "e";
    if (after < text.size() && (text[after] == '+' || text[after] == '-'))
      exponent += text[after++];
    bool exponent_digits = false;
    while (digit(after)) exponent += text[after++], exponent_digits = true;
    if (exponent_digits) number += exponent;
  }
  const double value = std::strtod(number.c_str(), nullptr);
  // strtod returns infinity on overflow; the clamp matches the finite result LeadingNumberValue
  // promises.
  if (value > DBL_MAX) return DBL_MAX;
  if (value < -DBL_MAX) return -DBL_MAX;
  return value;
}

TEST(TypedNumberTest, InPlaceReadingGivesWhatTheCopiedReadingGave) {
  // The fixed seed repeats the same texts on every run, so a failure can be reproduced.
  std::mt19937 random(20261223);
  // Digits fill 40 of the 49 places, so many texts hold a number and not just stray signs.
  const std::string alphabet = "0123456789012345678901234567890123456789+-..eEdDx";
  for (int k = 0; k < 200000; ++k) {
    std::string text;
    const size_t size = 1 + random() % 12;
    for (size_t c = 0; c < size; ++c) text += alphabet[random() % alphabet.size()];
    // Every seventh text gets an exponent from -350 to 349, enough to pass both ends of the double
    // range. The cast comes before the subtraction because the remainder is unsigned and would
    // wrap below 0.
    if (k % 7 == 0)
      text.append(1, 'e').append(std::to_string(static_cast<int>(random() % 700) - 350));
    size_t length = 0;
    const double value = LeadingNumberValue(text, &length);
    const double expected = CopiedNumberValue(text);
    ASSERT_EQ(ToSingle(value), ToSingle(expected)) << text;
    ASSERT_EQ(value, expected) << text;
  }
}

}  // namespace
}  // namespace talvorx
