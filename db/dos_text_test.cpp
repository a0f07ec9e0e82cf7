#include "db/dos_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "db/own_count.h"
#include "text/utf8.h"

namespace talvorx {
namespace {

TEST(DosTextTest, NameFilesInCodePage437AreConvertedToUtf8) {
  // A name of 39 characters with u-umlaut, sharp s and e-acute, once in code page 437 and once
  // in UTF-8: both read as the same 39 characters.
  const std::string cp437 = "Candida m\x81nchen-gro\xE1 caf\x82 strain 123456";
  const std::string utf8 = "Candida m\xC3\xBCnchen-gro\xC3\x9F caf\xC3\xA9 strain 123456";
  ASSERT_EQ(CharacterCount(utf8), 39);
  for (const std::string& bytes : {cp437, utf8}) {
    const std::vector<std::string> items =
        CountNames(bytes + "\r\nNext\r\n\x1A\x81", kDialogueLargestCount);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0], utf8);
    EXPECT_EQ(CharacterCount(items[0]), 39);
  }
}

TEST(DosTextTest, CodePage437TableSamples) {
  const std::pair<unsigned char, const char*> samples[] = {
      {0x41, "A"},      {0x80, "\u00C7"}, {0x81, "\u00FC"}, {0x82, "\u00E9"},
      {0x9E, "\u20A7"}, {0xB0, "\u2591"}, {0xB7, "\u2556"}, {0xBA, "\u2551"},
      {0xC4, "\u2500"}, {0xCD, "\u2550"}, {0xD6, "\u2553"}, {0xE1, "\u00DF"},
      {0xE6, "\u00B5"}, {0xFB, "\u221A"}, {0xFE, "\u25A0"}, {0xFF, "\u00A0"},
  };
  for (const auto& [byte, expected] : samples) {
    EXPECT_EQ(Cp437Character(byte), expected) << static_cast<int>(byte);
  }
  // The decision is made per file: one invalid byte turns every high byte into CP437.
  EXPECT_EQ(NameFileText("\xC3\xBC\x81"), "\u251C\u255D\u00FC");
}

}  // namespace
}  // namespace talvorx
