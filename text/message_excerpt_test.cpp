/*
 * Runs MessageExcerpt over texts below, at and above the limit, and over texts with control
 * characters or invalid bytes. The expected values fix both where the cut falls, counted in
 * characters, and what stands for a character that is not shown.
 */
#include "text/message_excerpt.h"

#include <gtest/gtest.h>

#include <string>

namespace talvorx {
namespace {

const std::string kEllipsis = "\xE2\x80\xA6";

TEST(MessageExcerptTest, SixtyCharactersShownSafelyThenAnEllipsis) {
  const std::string sixty(60, '7');
  const std::string umlauts = [] {
    std::string text;
    for (int k = 0; k < 61; ++k) text += "\xC3\xA4";  // 61 characters of two bytes
    return text;
  }();
  // The umlaut row keeps 120 of 122 bytes. The C1 text is split because b, a hexadecimal digit,
  // would otherwise extend the escape \x9B.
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
  for (const auto& c : cases) EXPECT_EQ(MessageExcerpt(c.text), c.excerpt) << c.what;
}

}  // namespace
}  // namespace talvorx
