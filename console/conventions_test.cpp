/*
 * Checks the dialogue conventions by queuing keys, making the call and comparing its result with
 * the screen, the transcript and the cursor. Keys are queued first because a wait on an empty
 * keyboard ends the run with an exception. The shared console writes to a live screen and a
 * transcript, so edits in progress can be told apart from the finished line.
 */
#include "console/conventions.h"

#include <gtest/gtest.h>

#include "console/line_editor.h"
#include "console/screen_grid.h"
#include "console/transcript.h"
#include "run/run_end.h"
#include "tests/memory_keyboard.h"

namespace talvorx {
namespace {

class ConventionsTest : public ::testing::Test {
 protected:
  ConventionsTest() : console_(screen_, keys_) { console_.AddDisplay(&transcript_); }

  ScreenGrid screen_;
  MemoryKeyboard keys_;
  Transcript transcript_;
  Console console_;
};

TEST(FoldFirstTest, FoldsTheFirstCharacter) {
  EXPECT_EQ(FoldFirst(""), " ");
  EXPECT_EQ(FoldFirst("Yes"), "y");
  EXPECT_EQ(FoldFirst("7"), "7");
  // Setting bit 0x20 changes more than letters: "@" (0x40) becomes 0x60, and a carriage return
  // (0x0D) becomes 0x2D, the minus sign.
  EXPECT_EQ(FoldFirst("@"), "`");
  EXPECT_EQ(FoldFirst(std::string(1, '\r')), "-");
  // The literal is split because "be" would otherwise be read as further hex digits of the escape.
  EXPECT_EQ(FoldFirst("\xC3\x9C"
                      "ber"),
            "\xC3\x9C");
}

TEST_F(ConventionsTest, OnlyYMeansYesAndNothingIsEchoed) {
  const struct {
    std::string key;
    bool yes;
  } cases[] = {
      {"y", true},   {"Y", true},     {"n", false}, {"N", false},
      {"\r", false}, {"\x1b", false}, {"7", false}, {SpecialKey(key_code::kUp), false},
  };
  for (const auto& c : cases) keys_.Press(c.key);
  console_.Print("QUESTION?");
  for (const auto& c : cases) EXPECT_EQ(AskYesNo(console_), c.yes) << c.key;
  EXPECT_EQ(transcript_.text(), "QUESTION?");
  // The question takes 9 columns, so column 10 shows that the eight answers wrote nothing.
  EXPECT_EQ(console_.column(), 10);
}

TEST_F(ConventionsTest, WaitForKeyTakesAnyKeyAndEndOfInputEndsTheRun) {
  keys_.Press(SpecialKey(key_code::kF1));
  WaitForKey(console_);
  EXPECT_EQ(keys_.keys_left(), 0u);
  try {
    WaitForKey(console_);
    FAIL() << "the wait went on after the input ended";
  } catch (const RunEnd& end) {
    EXPECT_EQ(end.exit_status, 1);
  }
}

TEST(ParseEntryItemTest, ItemRules) {
  const struct {
    std::string line;
    bool accepted;
    std::string item;
  } cases[] = {
      {"  CLNORG.dat  ", true, "CLNORG.dat"},
      {"a,b", false, ""},
      {"\"a,b\"", true, "a,b"},
      {"\"a,b\"   ", true, "a,b"},
      {"\"a,b\" x", false, ""},
      {"\"open quote, kept", true, "open quote, kept"},
      {"", true, ""},
      {"     ", true, ""},
      {"\t +", true, "+"},
      {"x\t", true, "x\t"},
      {"two words ", true, "two words"},
      {",", false, ""},
  };
  for (const auto& c : cases) {
    std::string item = "unchanged";
    EXPECT_EQ(ParseEntryItem(c.line, &item), c.accepted) << c.line;
    if (c.accepted) {
      EXPECT_EQ(item, c.item) << c.line;
    }
  }
}

TEST_F(ConventionsTest, ReadEntryShowsThePromptAndAsksAgainAfterRedoFromStart) {
  // One queue feeds both rounds: the comma refuses the first line, and the second is shown with
  // its blanks but returned without them.
  keys_.Type("a,b\n  name  \n");
  console_.Print("*YOUR GROUP NUMBER*--> ");
  EXPECT_EQ(ReadEntry(console_), "name");
  EXPECT_EQ(transcript_.text(),
            "*YOUR GROUP NUMBER*--> ? a,b\n"
            "\n"
            "Redo from start\n"
            "?   name  \n");
  EXPECT_EQ(console_.column(), 1);
  EXPECT_FALSE(screen_.cursor_visible());
}

TEST_F(ConventionsTest, TheLineHoldsAtMost255CharactersAndBeepsBeyond) {
  keys_.Type(std::string(260, 'x') + "\n");
  const std::string line = EditTypedLine(console_);
  // Of the 260 characters 255 are kept and the other 5 beep. The kept ones fill three rows of 80
  // and 15 cells of the fourth, which puts the cursor at column 16.
  EXPECT_EQ(line, std::string(255, 'x'));
  EXPECT_EQ(screen_.bells(), 5);
  // The line wrapped over four rows and the cursor stands behind it.
  EXPECT_EQ(screen_.Row(1), std::string(80, 'x'));
  EXPECT_EQ(screen_.TrimmedRow(4), std::string(15, 'x'));
  EXPECT_EQ(console_.row(), 4);
  EXPECT_EQ(console_.column(), 16);
}

// Home and Delete remove the "a" before Enter, so the transcript holds "bc" with no trace of the
// edit. No line break follows, because ending the line is left to the editor's caller.
TEST_F(ConventionsTest, TheScreenShowsEditsAndTheTranscriptTheFinishedLine) {
  keys_.Type("abc");
  keys_.Press(SpecialKey(key_code::kHome));
  keys_.Press(SpecialKey(key_code::kDelete));
  keys_.Type("\n");
  console_.Print("Q ");
  EXPECT_EQ(EditTypedLine(console_), "bc");
  EXPECT_EQ(screen_.TrimmedRow(1), "Q bc");
  EXPECT_EQ(transcript_.text(), "Q bc");
  EXPECT_EQ(console_.column(), 5);
}

TEST_F(ConventionsTest, PageBreakPausesAfterEveryTwentiethLine) {
  for (int count : {19, 20, 40, 41}) {
    MemoryKeyboard keys;
    Transcript transcript;
    Console console(transcript, keys);
    // The longest listing pauses twice, so the third key lets one surplus pause show up in the
    // count of keys read instead of ending the run.
    keys.Type("123");
    for (int i = 1; i <= count; ++i) {
      console.Print("entry");
      console.EndLine();
      PageBreak(console, i);
    }
    EXPECT_EQ(keys.keys_read(), static_cast<size_t>(count / 20)) << count;
    if (count == 40) {
      EXPECT_NE(transcript.text().find("entry\nHIT ANY KEY CONTINUE...\nentry"), std::string::npos);
      EXPECT_TRUE(transcript.text().ends_with("entry\nHIT ANY KEY CONTINUE...\n"));
    }
  }
}

}  // namespace
}  // namespace talvorx
