#include "db/typed_number.h"

#include <cfloat>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

namespace talvorx {
namespace {

struct NumberCase {
  std::string text;
  double value;
};

TEST(TypedNumberTest, ReadsTheNumberAtTheStartOfTheEntry) {
  const NumberCase cases[] = {
      {"", 0},           {"abc", 0},        {"3abc", 3},        {"1 2", 12},
      {" 4\t.\r\n5", 4.5}, {"-2", -2},      {"+7", 7},          {".5", 0.5},
      {"5.", 5},         {"-.25", -0.25},   {"1e2", 100},       {"1E+2", 100},
      {"25e-1", 2.5},    {"1d2", 100},      {"1D-1", 0.1},      {"2e", 2},
      {"2e+", 2},        {"2.5.3", 2.5},    {"--3", 0},         {".", 0},
      {"-", 0},          {"&H1F", 31},      {"&hff", 255},      {"&O17", 15},
      {"&o7", 7},        {"&17", 15},       {"&18", 1},         {"&", 0},
      {"&Hg", 0},        {"& H 1 0", 16},   {"9.4", 9.4},       {"0", 0},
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
  EXPECT_EQ(ToSingle(1e39), FLT_MAX);
  EXPECT_EQ(ToSingle(-1e39), -FLT_MAX);
  EXPECT_EQ(ToSingle(0.1), 0.1f);
}

TEST(TypedNumberTest, LeadingNumberTellsHowManyCharactersItTook) {
  size_t length = 99;
  EXPECT_DOUBLE_EQ(LeadingNumberValue("1.5e3x", &length), 1500.0);
  EXPECT_EQ(length, 5u);
  EXPECT_DOUBLE_EQ(LeadingNumberValue(" 1", &length), 0.0);
  EXPECT_EQ(length, 0u);
  EXPECT_DOUBLE_EQ(LeadingNumberValue("7e+z", &length), 7.0);
  EXPECT_EQ(length, 1u);
}

}  // namespace
}  // namespace talvorx
