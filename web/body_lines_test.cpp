// BodyLines against a table of bodies and the lines read from each.
#include "web/body_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talvorx {
namespace {

// Reads text to its end and checks on the way that the numbers run 1, 2, 3 without a gap, empty
// lines included.
std::vector<std::string> LinesOf(std::string_view text) {
  std::vector<std::string> lines;
  BodyLines reader(text);
  int expected_number = 1;
  while (const std::optional<BodyLine> line = reader.Next()) {
    EXPECT_EQ(line->number, expected_number++) << text;
    lines.emplace_back(line->text);
  }
  return lines;
}

TEST(BodyLinesTest, LinesEndAsIdentifyEndsThem) {
  // A line end closes a line and does not open another, so "a\n" is one line and "\n\n" two empty
  // ones. In "a\n\r\nb" the LF and the CR LF are separate ends with an empty line between. A byte
  // order mark is dropped at the start of the body but belongs to the text of a later line.
  const struct {
    std::string body;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\nb", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\rb", {"a", "", "b"}},
      {"a\n\r\nb", {"a", "", "b"}},
      {"\n\n", {"", ""}},
      {"\xEF\xBB\xBF"
       "a,+\n",
       {"a,+"}},
      {"a\n\xEF\xBB\xBF"
       "b",
       {"a",
        "\xEF\xBB\xBF"
        "b"}},
  };
  for (const auto& test : cases) EXPECT_EQ(LinesOf(test.body), test.lines) << test.body;
}

TEST(BodyLinesTest, ALineLongerThanIdentifyTakesIsMarked) {
  const std::string longest(kLongestBodyLine, '+');
  // The first line has exactly the longest length and the second one byte more, which tests the
  // limit from both sides; the third shows that reading goes on after a long line.
  const std::string body = longest + "\n" + longest + "+\nshort";
  BodyLines reader(body);
  EXPECT_FALSE(reader.Next()->too_long);
  const std::optional<BodyLine> too_long = reader.Next();
  EXPECT_TRUE(too_long->too_long);
  EXPECT_EQ(too_long->number, 2);
  EXPECT_FALSE(reader.Next()->too_long);
  EXPECT_FALSE(reader.Next().has_value());
}

}  // namespace
}  // namespace talvorx
