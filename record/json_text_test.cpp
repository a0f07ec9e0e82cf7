#include "record/json_text.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "text/utf8.h"

namespace talvorx {
namespace {

// DEL and C1 are escaped as the library escapes C0, so that a record shows no control character
// to a terminal, and the string reads back the same.
TEST(JsonTextTest, EveryControlCharacterOfAStringIsEscaped) {
  const struct {
    std::string value;
    std::string json;
  } cases[] = {
      {"Escherichia coli", "\"Escherichia coli\""},
      {"OSC \x1B]52;c;aGk=\x07", "\"OSC \\u001b]52;c;aGk=\\u0007\""},
      {"DEL\x7F", "\"DEL\\u007f\""},
      {"\xC2\x80 CSI \xC2\x9B"
       "2J \xC2\x9F",
       "\"\\u0080 CSI \\u009b2J \\u009f\""},
      // Characters from U+00A0 on, the same lead byte among them, stand as they are.
      {"no-break\xC2\xA0space \xC2\xBF \xC3\xA9", "\"no-break\xC2\xA0space \xC2\xBF \xC3\xA9\""},
      // A byte of C1's value on its own is no UTF-8: replaced, as every such byte is.
      {"cp1252 \x9B", "\"cp1252 \xEF\xBF\xBD\""},
  };
  for (const auto& c : cases) {
    std::string text = "[";
    AppendJson(&text, c.value);
    EXPECT_EQ(text, "[" + c.json) << testing::PrintToString(c.value);
    if (IsValidUtf8(c.value)) {
      EXPECT_EQ(nlohmann::json::parse(c.json), c.value) << testing::PrintToString(c.value);
    }
  }
  std::string list;
  AppendJson(&list, std::vector<std::string>{"a\xC2\x85", "b\x7F"});
  EXPECT_EQ(list, "[\"a\\u0085\",\"b\\u007f\"]");
}

}  // namespace
}  // namespace talvorx
