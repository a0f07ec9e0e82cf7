#include "record/json_text.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

namespace talvorx {
namespace {

TEST(JsonTextTest, EveryControlCharacterIsEscaped) {
  const struct {
    std::string value;
    std::string json;
  } cases[] = {
      {"a\x01z", "\"a\\u0001z\""},
      {"a\x7Fz", "\"a\\u007fz\""},
      {"\xC2\x80", "\"\\u0080\""},
      {"x\xC2\x85y\xC2\x9F", "\"x\\u0085y\\u009f\""},
      {"\x7F\x7F\xC2\x9F\x7F", "\"\\u007f\\u007f\\u009f\\u007f\""},
      // The characters next to them stay as they are: "~", a no-break space, "é", "Ā", "€".
      {"~\xC2\xA0\xC3\xA9\xC4\x80\xE2\x82\xAC", "\"~\xC2\xA0\xC3\xA9\xC4\x80\xE2\x82\xAC\""},
      // A C2 that begins no character is no C1 control: it becomes U+FFFD, and so does a lone 85.
      {"\xC2"
       "A\x85",
       "\"\xEF\xBF\xBD"
       "A\xEF\xBF\xBD\""},
  };
  for (const auto& c : cases) {
    std::string text = "[";
    AppendJson(&text, c.value);
    EXPECT_EQ(text, "[" + c.json) << c.json;
    // The escapes read back as the characters written.
    if (c.json.find("\xEF\xBF\xBD") == std::string::npos) {
      EXPECT_EQ(nlohmann::json::parse(c.json).get<std::string>(), c.value) << c.json;
    }
  }
  // Names in a list the same way.
  std::string list;
  AppendJson(&list, std::vector<std::string>{"a\x7F", "\xC2\x90"});
  EXPECT_EQ(list, "[\"a\\u007f\",\"\\u0090\"]");
}

}  // namespace
}  // namespace talvorx
