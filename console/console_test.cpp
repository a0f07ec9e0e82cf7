/*
 * Checks how console output lands on the 80 x 25 screen and in a plain transcript: fitting,
 * wrapping, tabbing, scrolling, safe glyphs and cursor moves. The shared console writes to a
 * screen grid and a transcript together, so a test reads the cell layout from one and the line
 * breaks from the other. Tests that compare two ways of writing build their own displays, so that
 * both sides start blank.
 */
#include "console/console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/screen_grid.h"
#include "console/transcript.h"
#include "tests/memory_keyboard.h"
#include "tests/text_helpers.h"
#include "text/utf8.h"

namespace talvorx {
namespace {

// A console over a screen in memory and a transcript beside it.
class ConsoleTest : public ::testing::Test {
 protected:
  ConsoleTest() : console_(screen_, keys_) { console_.AddDisplay(&transcript_); }

  // The console refers to the keyboard and the displays without owning them, so they are declared
  // ahead of console_: members are built in this order and destroyed in reverse.
  ScreenGrid screen_;
  MemoryKeyboard keys_;
  Transcript transcript_;
  Console console_;
};

// The first item takes 33 columns and leaves 47, too few for 65 asterisks, so these move whole to
// row 2 and leave the cursor at column 66.
TEST_F(ConsoleTest, AnItemThatDoesNotFitStartsOnTheNextLine) {
  console_.Print("*ANOTHER ISOLATE IDENTIFICATION*?");
  console_.Print(std::string(65, '*'));
  EXPECT_EQ(screen_.TrimmedRow(1), "*ANOTHER ISOLATE IDENTIFICATION*?");
  EXPECT_EQ(screen_.TrimmedRow(2), std::string(65, '*'));
  EXPECT_EQ(console_.row(), 2);
  EXPECT_EQ(console_.column(), 66);
}

TEST_F(ConsoleTest, FitRuleCountsWhatIsLeftOfTheLine) {
  // Seventy characters leave columns 71 to 80, which the ten digits fill exactly; the cursor then
  // stands at column 81, still on row 1.
  console_.Print(std::string(70, 'a'));
  console_.Print("0123456789");  // exactly the 11 columns left minus one: fits
  EXPECT_EQ(console_.row(), 1);
  console_.Print("x");  // column 81: nothing is left
  EXPECT_EQ(screen_.TrimmedRow(2), "x");
}

// At column 1 a fresh line would give no more room, so the 85 characters are split, 80 and 5, and
// the transcript gets its line break at the same place.
TEST_F(ConsoleTest, ALongItemAtColumnOneWrapsAtColumnEighty) {
  console_.Print(std::string(85, 'b'));
  EXPECT_EQ(screen_.Row(1), std::string(80, 'b'));
  EXPECT_EQ(screen_.TrimmedRow(2), "bbbbb");
  EXPECT_EQ(transcript_.text(), std::string(80, 'b') + "\n" + "bbbbb");
}

TEST_F(ConsoleTest, AFullRowWrapsOnlyWhenTheNextCharacterComes) {
  console_.Write(std::string(80, 'c'));
  EXPECT_EQ(console_.row(), 1);
  EXPECT_EQ(console_.column(), 81);
  // The wrap is still pending at column 81, so ending the line moves down one row, not two; a wrap
  // made early would leave row 2 blank.
  console_.EndLine();
  console_.Print("next");
  EXPECT_EQ(screen_.TrimmedRow(2), "next");
  EXPECT_EQ(transcript_.text(), std::string(80, 'c') + "\nnext");
}

TEST_F(ConsoleTest, TabToAndBlanks) {
  const struct {
    int start_column;
    int target;
    int row_after;
    int column_after;
  } cases[] = {
      {1, 40, 1, 40}, {40, 40, 1, 40}, {45, 40, 2, 40}, {1, 120, 1, 40}, {1, 0, 1, 80},
  };
  // Targets count modulo 80, with 0 standing for column 80, so 120 gives 40. A target left of the
  // cursor, such as 40 from column 45, is reached on the next row.
  for (const auto& c : cases) {
    ScreenGrid screen;
    Console console(screen, keys_);
    console.Blanks(c.start_column - 1);
    console.TabTo(c.target);
    EXPECT_EQ(console.row(), c.row_after) << c.start_column << " to " << c.target;
    EXPECT_EQ(console.column(), c.column_after) << c.start_column << " to " << c.target;
  }
  console_.Blanks(0);
  console_.Blanks(-3);
  EXPECT_EQ(console_.column(), 1);
  console_.Blanks(83);  // modulo 80
  EXPECT_EQ(console_.column(), 4);
}

TEST_F(ConsoleTest, RowsOneToTwentyFourScrollAndRowTwentyFiveStays) {
  console_.MoveTo(25, 1);
  console_.Print("bottom");
  console_.MoveTo(1, 1);
  for (int line = 1; line <= 30; ++line) {
    console_.Print("line " + std::to_string(line));
    console_.EndLine();
  }
  EXPECT_EQ(screen_.TrimmedRow(1), "line 8");
  EXPECT_EQ(screen_.TrimmedRow(23), "line 30");
  EXPECT_EQ(screen_.TrimmedRow(24), "");
  EXPECT_EQ(screen_.TrimmedRow(25), "bottom");
  EXPECT_EQ(console_.row(), 24);
}

TEST_F(ConsoleTest, ControlCharactersAndBrokenUtf8AreShownSafely) {
  // The seven bytes show as seven cells, with the escape as "?" and 0xFF as U+FFFD, so the cursor
  // ends at column 8.
  console_.Print(std::string("a\x1b[2Jb\xff", 7));
  EXPECT_EQ(screen_.TrimmedRow(1), "a?[2Jb\xEF\xBF\xBD");
  EXPECT_EQ(console_.column(), 8);
}

TEST_F(ConsoleTest, ColumnsCountCharactersNotBytes) {
  console_.Print("M\xC3\xBCller");  // Müller, 6 characters
  // The word has 7 bytes but takes 6 cells, so the tab starts from column 7.
  console_.TabTo(10);
  console_.Print("x");
  EXPECT_EQ(screen_.Cell(1, 10), "x");
}

// Items of line-drawing characters (three bytes each) fit, fill and wrap by characters.
TEST_F(ConsoleTest, FitRuleCountsLineDrawingCharacters) {
  auto lines = [](int count) {
    std::string text;
    for (int k = 0; k < count; ++k) text += "\u2550";
    return text;
  };
  console_.Print(std::string(70, 'a'));
  console_.Print(lines(10));  // fits the 10 columns left
  EXPECT_EQ(console_.row(), 1);
  EXPECT_EQ(console_.column(), 81);
  console_.Print(lines(1));  // nothing is left: the next row
  EXPECT_EQ(screen_.TrimmedRow(1), std::string(70, 'a') + lines(10));
  EXPECT_EQ(screen_.TrimmedRow(2), lines(1));
  console_.EndLine();
  console_.Print(lines(81));  // at column 1 a long item wraps at column 80
  EXPECT_EQ(screen_.Row(3), lines(80));
  EXPECT_EQ(screen_.TrimmedRow(4), lines(1));
  EXPECT_EQ(transcript_.text(), std::string(70, 'a') + lines(10) + "\n" + lines(1) + "\n" +
                                    lines(80) + "\n" + lines(1));
}

// A checked text prints as the same text printed plainly, wherever the cursor stands.
TEST(CheckedTextTest, PrintsAsTheTextItHolds) {
  std::string long_line;
  for (int k = 0; k < 81; ++k) long_line += "\u2500";
  for (const std::string& text : {std::string("\u2553\u2500\u2500\u2556"), long_line,
                                  std::string("a\x1b[2Jb\xff"), std::string()}) {
    // Column 78 leaves three cells, too few for the four-character text, so both ways of printing
    // must move it to the next row.
    for (const int column : {1, 78}) {
      ScreenGrid checked_screen;
      ScreenGrid plain_screen;
      MemoryKeyboard keys;
      Console checked(checked_screen, keys);
      Console plain(plain_screen, keys);
      checked.MoveTo(3, column);
      plain.MoveTo(3, column);
      checked.Print(CheckedText(text));
      plain.Print(text);
      for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(checked_screen.Row(row), plain_screen.Row(row)) << row;
      }
      EXPECT_EQ(checked.row(), plain.row());
      EXPECT_EQ(checked.column(), plain.column());
    }
  }
}

// A transcript cannot go back, so moves become line breaks and blanks. Row 1 to row 3 gives two
// line breaks; "third" ends in column 32, so column 40 on the same row takes 7 blanks. Moving up
// to row 2 gives one line break, and so does clearing the screen.
TEST_F(ConsoleTest, MoveToInTheTranscript) {
  console_.MoveTo(1, 20);
  console_.Print("top");
  console_.MoveTo(3, 28);
  console_.Print("third");
  console_.MoveTo(3, 40);
  console_.Print("same");
  console_.MoveTo(2, 5);
  console_.Print("up");
  console_.ClearScreen();
  console_.Print("after");
  EXPECT_EQ(transcript_.text(), std::string(19, ' ') + "top\n\n" + std::string(27, ' ') + "third" +
                                    std::string(7, ' ') + "same\n" + std::string(4, ' ') +
                                    "up\nafter");
}

TEST_F(ConsoleTest, KeysWithoutACharacterReadAsCharacterZero) {
  keys_.Press(SpecialKey(key_code::kUp));
  keys_.Type("q");
  EXPECT_EQ(console_.ReadKeyChar(), std::string(1, '\0'));
  EXPECT_EQ(console_.ReadKeyChar(), "q");
}

// Writing text shows on a screen and in a transcript what writing it glyph by glyph shows,
// wrapped at column 80, for plain runs, control characters and broken UTF-8 alike.
TEST(ConsoleWriteTest, WrittenTextShowsAsItsGlyphsOneByOne) {
  std::string text;
  for (const std::string& piece : TextsWithEveryByteEverywhere()) text += piece;
  ScreenGrid screen;
  Transcript transcript;
  MemoryKeyboard keys;
  Console console(screen, keys);
  console.AddDisplay(&transcript);
  console.Write(text);

  ScreenGrid expected_screen;
  Transcript expected_transcript;
  int column = 1;
  for (const std::string& character : SplitCharacters(text)) {
    // The break comes before the glyph that needs it, so a text ending on a full row leaves the
    // expected displays on that row.
    if (column > 80) {
      expected_screen.NewLine();
      expected_transcript.NewLine();
      column = 1;
    }
    expected_screen.PutGlyph(SafeGlyph(character));
    expected_transcript.PutGlyph(SafeGlyph(character));
    ++column;
  }
  EXPECT_EQ(transcript.text(), expected_transcript.text());
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(screen.Row(row), expected_screen.Row(row)) << row;
  EXPECT_EQ(screen.cursor_column(), expected_screen.cursor_column());
}

}  // namespace
}  // namespace talvorx
