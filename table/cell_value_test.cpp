/*
 * Tests the reading of table cells, from the text of a percentage or code to its hundredths. The
 * percentage tests follow the order the functions are meant to be used in: parsing first, then the
 * range, then scaling, the latter two fed by ParsePercentage instead of hand-made digits. The code
 * tests cover the key, the default table and a table changed by Set. The cases are tables of
 * inputs, and a failure prints the cell it concerns.
 */
#include "table/cell_value.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace talvorx {
namespace {

// The percentage as "-WHOLE.FRACTION" (sign and fraction only when there), "none" for none.
std::string Shown(const std::optional<Percentage>& percentage) {
  // Text lets one comparison cover sign, digits and refusal; "-0" and "0.50" show that sign and
  // trailing zeros are kept.
  if (!percentage) return "none";
  std::string text = percentage->negative ? "-" : "";
  text += percentage->whole;
  if (!percentage->fraction.empty()) text += "." + percentage->fraction;
  return text;
}

// The same cell can change meaning with the flag: "95,5" is refused without decimal commas and is
// 95.5 with them. "1,000" then reads as one with three decimals, not as a thousand. A point is
// accepted either way, but a separator needs digits on both sides, so "95." and ".5" are refused.
TEST(CellValueTest, PercentagesAsWritten) {
  const struct {
    const char* cell;
    bool decimal_comma;
    const char* percentage;
  } cases[] = {
      {"95", false, "95"},     {"95.5", false, "95.5"},      {"95%", false, "95"},
      {" 95 % ", false, "95"}, {"\t95.5\t%", false, "95.5"}, {"007", false, "7"},
      {"000", false, "0"},     {"0.50", false, "0.50"},      {"-0", false, "-0"},
      {"+5", false, "5"},      {"95,5", true, "95.5"},       {"95.5", true, "95.5"},
      {"95,5", false, "none"}, {"95.", false, "none"},       {".5", false, "none"},
      {"9 5", false, "none"},  {"95%%", false, "none"},      {"% 95", false, "none"},
      {"%", false, "none"},    {"", false, "none"},          {"d", false, "none"},
      {"1e2", false, "none"},  {"95.5.5", false, "none"},    {"--5", false, "none"},
      {"9O", false, "none"},   {"95,", true, "none"},        {"1,000", true, "1.000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Shown(ParsePercentage(c.cell, c.decimal_comma)), c.percentage)
        << "\"" << c.cell << "\" decimal comma " << c.decimal_comma;
  }
}

// The edges are what matter here: "-0.00" is still zero and passes while "-0.1" does not, and
// "100.001" fails on its third decimal, which scaling would have dropped. "0100" passes because
// parsing has removed its leading zero.
TEST(CellValueTest, ZeroToHundredBothIncluded) {
  const struct {
    const char* cell;
    bool within;
  } cases[] = {
      {"0", true},      {"0.0", true},   {"-0", true},     {"-0.00", true},   {"50", true},
      {"5", true},      {"99.99", true}, {"099.5", true},  {"100", true},     {"100.0", true},
      {"100.00", true}, {"0100", true},  {"100.5", false}, {"100.01", false}, {"100.001", false},
      {"101", false},   {"1000", false}, {"-0.1", false},  {"-5", false},     {"200", false},
  };
  for (const auto& c : cases) {
    const std::optional<Percentage> percentage = ParsePercentage(c.cell, false);
    // Ends the test at a cell that does not parse, since the next line dereferences the result.
    ASSERT_TRUE(percentage.has_value()) << c.cell;
    EXPECT_EQ(WithinPercentRange(*percentage), c.within) << c.cell;
  }
}

// "99.95" carries through all its digits: 999 and one more make 1000, the top of the scale. "0.05"
// and "0.04" lie on either side of the step from 0 to 1.
TEST(CellValueTest, HundredthsOfTheScaleRoundedHalfUp) {
  const struct {
    const char* cell;
    int hundredths;
  } cases[] = {
      {"95", 950},     {"95.5", 955}, {"95.55", 956},   {"95.54", 955}, {"95.549", 955},
      {"99.95", 1000}, {"100", 1000}, {"100.00", 1000}, {"0", 0},       {"-0", 0},
      {"0.05", 1},     {"0.04", 0},   {"5", 50},        {"007.5", 75},
  };
  for (const auto& c : cases) {
    const std::optional<Percentage> percentage = ParsePercentage(c.cell, false);
    ASSERT_TRUE(percentage.has_value()) << c.cell;
    EXPECT_EQ(ScaleHundredths(*percentage), c.hundredths) << c.cell;
  }
}

// Only the dashes CodeKey knows become "-"; other bytes beyond ASCII must come through unchanged.
TEST(CellValueTest, CodeKeysDropBlanksAndCaseAndReadDashesAsMinus) {
  const std::pair<const char*, const char*> cases[] = {
      {"+", "+"},
      {" ( + ) ", "(+)"},
      {"\t[-]\t", "[-]"},
      {"D", "d"},
      {"V", "v"},
      {"W", "w"},
      {"\xE2\x88\x92", "-"},             // the minus sign
      {"(\xE2\x80\x93)", "(-)"},         // the en dash
      {"\xE2\x80\x94", "\xE2\x80\x94"},  // the em dash stays
      {"\xC3\x84", "\xC3\x84"},          // a letter beyond ASCII keeps its case
      {"  ", ""},
  };
  for (const auto& [symbol, key] : cases) EXPECT_EQ(CodeKey(symbol), key) << symbol;
}

// "95" is no code: numbers are the percentage parser's part, and Find knows only its table.
TEST(CellValueTest, TheDefaultCodes) {
  const CodeTable codes;
  const struct {
    const char* cell;
    std::optional<int> hundredths;
  } cases[] = {
      {"+", 950},           {"(+)", 820},         {"[ + ]", 820},     {"d", 500},
      {"V", 500},           {"(-)", 180},         {"[-]", 180},       {"-", 50},
      {"\xE2\x88\x92", 50}, {"w", 950},           {" W ", 950},       {"nd", 500},
      {"ND", 500},          {"?", 500},           {" ? ", 500},       {"x", std::nullopt},
      {"n", std::nullopt},  {"??", std::nullopt}, {"", std::nullopt}, {"  ", std::nullopt},
      {"++", std::nullopt}, {"95", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(codes.Find(c.cell), c.hundredths) << c.cell;
}

TEST(CellValueTest, SetCodesChangeOrAddAndWeakFollowsPlusUntilItHasItsOwn) {
  CodeTable codes;
  codes.Set(" D ", 400);
  codes.Set("+", 990);
  // Zero is a value like any other: Find must return an optional holding 0, not an empty one.
  codes.Set("nd", 0);
  EXPECT_EQ(codes.Find("d"), 400);
  EXPECT_EQ(codes.Find("+"), 990);
  EXPECT_EQ(codes.Find("w"), 990);  // weak reads as "+", whatever "+" now stands for
  EXPECT_EQ(codes.Find("N D"), 0);
  // Set changed "d" alone; "v" has an entry of its own, though both started at 500.
  EXPECT_EQ(codes.Find("v"), 500);
  // From here "w" is found directly and no longer falls back on "+", which must keep its 990.
  codes.Set("W", 700);
  EXPECT_EQ(codes.Find("w"), 700);
  EXPECT_EQ(codes.Find("+"), 990);
}

}  // namespace
}  // namespace talvorx
