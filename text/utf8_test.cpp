/*
 * Checks the text functions against slow, plain restatements of their rules, run over the texts
 * that TextsWithEveryByteEverywhere supplies, and against tables of written-out cases.
 * SplitCharacters and SafeGlyph serve as the reference: prefix lengths, counts and the search for
 * control characters must agree with a walk that takes one character at a time. SafeText is
 * compared with literal results instead.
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
    // Where char is signed, bytes from 0x80 up are negative and fail the first comparison; where
    // it is unsigned they fail the second. The count therefore ends at the same byte on both kinds
    // of platform.
    size_t expected = 0;
    while (expected < text.size() && text[expected] >= 0x20 && text[expected] < 0x7F) ++expected;
    EXPECT_EQ(PlainPrefixLength(text), expected) << testing::PrintToString(text);
  }
}

TEST(TextTest, SafePrefixEndsAtTheFirstCharacterThatDoesNotShowAsItself) {
  for (const std::string& text : TextsWithEveryByteEverywhere()) {
    // A limit of 0 must give an empty prefix, since the loop below breaks before it counts a
    // character.
    for (const size_t most : {size_t{0}, size_t{1}, size_t{8}, size_t{17}, size_t{80}}) {
      size_t bytes = 0;
      size_t characters = 0;
      for (const std::string& character : SplitCharacters(text)) {
        // The limit is in characters, not bytes: a two-byte character that shows as itself adds 2
        // to bytes and 1 to characters.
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

// C0, DEL and C1 and nothing else, whatever their neighbours.
TEST(TextTest, ControlCharactersAreC0DelAndC1) {
  const struct {
    char32_t code;
    bool control;
  } codes[] = {{0x00, true},  {0x1B, true},    {0x1F, true},   {0x20, false}, {0x7E, false},
               {0x7F, true},  {0x80, true},    {0x9B, true},   {0x9F, true},  {0xA0, false},
               {0xFF, false}, {0x2028, false}, {0xFFFD, false}};
  for (const auto& c : codes) {
    EXPECT_EQ(IsControlCharacter(c.code), c.control) << std::hex << static_cast<long>(c.code);
  }
  // The C1 CSI literal is split because a hex escape takes in the hex digits that follow it:
  // unsplit, the 2 of "2J" would become part of \x9B.
  const struct {
    const char* text;
    bool holds;
  } texts[] = {
      {"Escherichia coli", false},
      {"tab\there", true},
      {"an OSC \x1B]52;c;aGk=\x07", true},
      {"ends in DEL\x7F", true},
      {"a C1 CSI \xC2\x9B"
       "2J",
       true},
      {"no-break space \xC2\xA0 and \xC3\xA9", false},
      // A byte of C1's value on its own is no valid UTF-8, so no character of C1.
      {"cp1252 \x9B", false},
  };
  for (const auto& c : texts) {
    EXPECT_EQ(HoldsControlCharacter(c.text), c.holds) << testing::PrintToString(c.text);
  }
}

// A text holds a control character where the screen shows one of its characters, not itself a
// question mark, as "?".
TEST(TextTest, AControlCharacterIsWhatTheScreenShowsAsAQuestionMark) {
  for (const std::string& text : TextsWithEveryByteEverywhere()) {
    bool question_mark = false;
    for (const std::string& character : SplitCharacters(text)) {
      // A byte that is no valid UTF-8 shows as U+FFFD, not as "?", so it leaves question_mark
      // false, in step with the lone 0x9B in the table above.
      question_mark = question_mark || (SafeGlyph(character) == "?" && character != "?");
    }
    EXPECT_EQ(HoldsControlCharacter(text), question_mark) << testing::PrintToString(text);
  }
  // In the last text the no-break space shares the lead byte C2 with C1 but is no control
  // character, so the search must go on past it to find C2 80.
  for (const char* text : {"\xC2\x85", "x\xC2\x9F", "\xC2\xA0\xC2\x80"}) {
    EXPECT_TRUE(HoldsControlCharacter(text)) << testing::PrintToString(text);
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
  // ESC and BEL each become one question mark, and the printable characters between them stay.
  EXPECT_EQ(SafeText("\x1B]52;c;aGk=\x07"), "?]52;c;aGk=?");
  EXPECT_EQ(SafeText("tab\there\x7F"), "tab?here?");
  EXPECT_EQ(SafeText("c1 \xC2\x85 next"), "c1 ? next");
  // E9 would open a three-byte sequence, but neither the t nor the end of the text continues it.
  // The single byte becomes U+FFFD (EF BF BD) and the t is kept.
  EXPECT_EQ(SafeText("cp1252 \xE9t\xE9"), "cp1252 \xEF\xBF\xBDt\xEF\xBF\xBD");
}

}  // namespace
}  // namespace talvorx
