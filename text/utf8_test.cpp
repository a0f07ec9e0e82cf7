/*
 * Compares the functions that scan eight bytes at a time with simple loops over the same texts,
 * then checks SafeText against literal results. Two of the loops step with SplitCharacters, which
 * shares DecodeAt with the code under test, so a decoding mistake could move both sides together;
 * the literal cases do not depend on it.
 */
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/text_helpers.h"

namespace talvorx {
namespace {

TEST(TextTest, PlainPrefixStopsAtTheFirstByteThatIsNotPrintableAscii) {
  for (const std::string& text : TextsWithEveryByteEverywhere()) {
    size_t expected = 0;
    while (expected < text.size() && text[expected] >= 0x20 && text[expected] < 0x7F) ++expected;
    EXPECT_EQ(PlainPrefixLength(text), expected) << testing::PrintToString(text);
  }
}

TEST(TextTest, SafePrefixEndsAtTheFirstCharacterThatDoesNotShowAsItself) {
  for (const std::string& text : TextsWithEveryByteEverywhere()) {
    // 0 must give an empty prefix; 8 fills one word exactly, and 17 leaves one byte after two
    // words.
    for (const size_t most : {size_t{0}, size_t{1}, size_t{8}, size_t{17}, size_t{80}}) {
      size_t bytes = 0;
      size_t characters = 0;
      for (const std::string& character : SplitCharacters(text)) {
        if (characters == most || SafeGlyph(character) != character) break;
        bytes += character.size();
        ++characters;
      }
      const SafePrefix prefix = SafePrefixOf(text, most);
      EXPECT_EQ(prefix.bytes, bytes) << testing::PrintToString(text) << " at most " << most;
      EXPECT_EQ(prefix.characters, characters) << testing::PrintToString(text);
    }
  }
}

TEST(TextTest, CharacterCountCountsCharactersOneByOne) {
  for (const std::string& text : TextsWithEveryByteEverywhere()) {
    EXPECT_EQ(static_cast<size_t>(CharacterCount(text)), SplitCharacters(text).size())
        << testing::PrintToString(text);
  }
}

}  // namespace
}  // namespace talvorx

namespace talvorx {
namespace {

TEST(SafeTextTest, ControlCharactersShowAsQuestionMarksAndBadBytesAsTheReplacement) {
  EXPECT_EQ(SafeText("Escherichia coli"), "Escherichia coli");
  EXPECT_EQ(SafeText("Candida \xC3\xA9t\xC3\xA9"), "Candida \xC3\xA9t\xC3\xA9");
  EXPECT_EQ(SafeText("\x1B[2Jgone"), "?[2Jgone");
  EXPECT_EQ(SafeText("\x1B]52;c;aGk=\x07"), "?]52;c;aGk=?");
  EXPECT_EQ(SafeText("tab\there\x7F"), "tab?here?");
  // C2 85 decodes to the single control character U+0085, hence one question mark for two bytes.
  EXPECT_EQ(SafeText("c1 \xC2\x85 next"), "c1 ? next");
  // E9 announces two continuation bytes; t is not one, so only E9 is replaced and t survives.
  EXPECT_EQ(SafeText("cp1252 \xE9t\xE9"), "cp1252 \xEF\xBF\xBDt\xEF\xBF\xBD");
}

}  // namespace
}  // namespace talvorx
