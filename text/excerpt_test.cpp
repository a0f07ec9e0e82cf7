#include "text/excerpt.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/text_helpers.h"

namespace talvorx {
namespace {

TEST(ExcerptTest, SixtyCharactersAreQuotedThenAnEllipsis) {
  const std::string sixty = Repeat("0123456789", 6);
  const std::string e_acute = "\xC3\xA9";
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
    EXPECT_EQ(Excerpt(c.text), c.excerpt) << testing::PrintToString(c.text.substr(0, 80));
  }
}

}  // namespace
}  // namespace talvorx
