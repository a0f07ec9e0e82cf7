/*
 * Checks the plain excerpt and the one for a terminal, each against a table of texts and expected
 * results. The first table pins where the cut falls: after sixty characters, whatever their length
 * in bytes, with an ellipsis only when something was left out. The second repeats the limit cases
 * and adds what SafeText changes; its cut rows also show that the ellipsis, appended before the
 * cleaning, survives it.
 */
#include "text/excerpt.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/text_helpers.h"

namespace talvorx {
namespace {

TEST(ExcerptTest, SixtyCharactersAreQuotedThenAnEllipsis) {
  const std::string sixty = Repeat("0123456789", 6);
  const std::string e_acute = "\xC3\xA9";
  // In the row that starts with x, 61 characters are cut after 1 + 59 x 2 = 119 bytes.
  const struct {
    std::string text;
    std::string excerpt;
  } cases[] = {
      {"", ""},
      {"9..5", "9..5"},
      {sixty, sixty},
      {sixty + "1", sixty + "\xE2\x80\xA6"},
      {Repeat(sixty, 1000), sixty + "\xE2\x80\xA6"},
      // Characters, not bytes: sixty of two bytes each are whole, and none is cut in two.
      {Repeat(e_acute, 60), Repeat(e_acute, 60)},
      {Repeat(e_acute, 61), Repeat(e_acute, 60) + "\xE2\x80\xA6"},
      {std::string("x").append(Repeat(e_acute, 60)),
       std::string("x").append(Repeat(e_acute, 59)).append(kExcerptEllipsis)},
      // A byte that is not UTF-8 counts as one character.
      {Repeat("\xFF", 61), Repeat("\xFF", 60) + "\xE2\x80\xA6"},
  };
  for (const auto& c : cases) {
    // Only 80 bytes are printed, as one text has 60,000.
    EXPECT_EQ(Excerpt(c.text), c.excerpt) << testing::PrintToString(c.text.substr(0, 80));
  }
}

const std::string kEllipsis = "\xE2\x80\xA6";

TEST(SafeExcerptTest, SixtyCharactersShownSafelyThenAnEllipsis) {
  const std::string sixty(60, '7');
  const std::string umlauts = [] {
    std::string text;
    for (int k = 0; k < 61; ++k) text += "\xC3\xA4";  // 61 characters of two bytes
    return text;
  }();
  // \x9B and b stand in separate literals: b is a hexadecimal digit and would be read into the
  // escape.
  const struct {
    const char* what;
    std::string text;
    std::string excerpt;
  } cases[] = {
      {"a short text", "Urease", "Urease"},
      {"nothing", "", ""},
      {"sixty characters", sixty, sixty},
      {"sixty-one characters", sixty + "8", sixty + kEllipsis},
      {"ten million characters", std::string(10'000'000, '1'), std::string(60, '1') + kEllipsis},
      {"characters, not bytes", umlauts, umlauts.substr(0, 120) + kEllipsis},
      {"an escape sequence", "\x1B[41mX", "?[41mX"},
      {"a CR and a line end", "5\r\nBeta", "5??Beta"},
      {"C1 and DEL",
       "a\xC2\x9B"
       "b\x7F",
       "a?b?"},
      {"a byte that is not UTF-8", "M\xFCnchen", "M\xEF\xBF\xBDnchen"},
      {"a control character past the cut is cut off", sixty + "\x1B", sixty + kEllipsis},
  };
  for (const auto& c : cases) EXPECT_EQ(SafeExcerpt(c.text), c.excerpt) << c.what;
}

}  // namespace
}  // namespace talvorx
