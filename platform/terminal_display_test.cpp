/*
 * Checks the exact bytes TerminalDisplay sends, then plays random operations into an emulated
 * terminal and compares it with the grid. The fixture's sink appends to sent_, and TakeBytes
 * flushes and empties it, so an expectation covers just the bytes since the last take. Redraw and
 * End flush by themselves, which is why sent_ can be read directly after them. Tests that skip
 * Begin rely on the display starting out as a full-size, showing terminal.
 */
#include "platform/terminal_display.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/conventions.h"
#include "tests/memory_keyboard.h"
#include "tests/vterm_harness.h"

namespace talvorx {
namespace {

class TerminalDisplayTest : public ::testing::Test {
 protected:
  std::string TakeBytes() {
    display_.Flush();
    std::string bytes;
    bytes.swap(sent_);
    return bytes;
  }

  std::string sent_;
  TerminalDisplay display_{[this](std::string_view bytes) { sent_ += bytes; }};
};

TEST_F(TerminalDisplayTest, SendsTheOperationsAsEscapeSequences) {
  display_.Begin();
  display_.Clear();
  display_.SetCursorVisible(false);
  display_.SetCursorVisible(false);  // no change, nothing sent
  display_.MoveCursor(25, 1);
  display_.PutGlyph("H");
  // These three bytes are one glyph, U+2553, which the default UTF-8 charset passes through
  // unchanged.
  display_.PutGlyph("\xE2\x95\x93");
  display_.NewLine();
  display_.Bell();
  // A line break on the bottom row only goes back to its start: that row never scrolls.
  EXPECT_EQ(TakeBytes(), "\x1b[1;24r\x1b[H\x1b[2J\x1b[?25l\x1b[25;1HH\xE2\x95\x93\r\a");
}

TEST_F(TerminalDisplayTest, OutputWaitsForFlushOrALongListing) {
  display_.PutGlyph("a");
  display_.NewLine();
  EXPECT_EQ(sent_, "");
  display_.Flush();
  EXPECT_EQ(sent_, "a\r\n");
  sent_.clear();
  // Each line adds 50 glyphs and "\r\n", 52 bytes. The 79th brings the buffer to 4108, past
  // kFlushSize, and is sent; the last 21 lines stay buffered. The size is tested only at a line
  // break, so the sent part ends with one.
  for (int line = 0; line < 100; ++line) {
    for (int column = 0; column < 50; ++column) display_.PutGlyph("x");
    display_.NewLine();
  }
  EXPECT_GE(sent_.size(), TerminalDisplay::kFlushSize);
  EXPECT_EQ(sent_.substr(sent_.size() - 2), "\r\n");
}

TEST_F(TerminalDisplayTest, NeverSendsARawControlByte) {
  // The first four are control characters, the fourth being U+009B in UTF-8, and become "?"; the
  // invalid byte 0xFF becomes U+FFFD.
  for (const char* glyph : {"\x1b", "\a", "\x7f", "\xC2\x9B", "\xFF"}) display_.PutGlyph(glyph);
  EXPECT_EQ(TakeBytes(), "????\xEF\xBF\xBD");
}

TEST(TerminalDisplay, OneTypedKeySendsOnlyAFewBytes) {
  // What reaches the terminal at each flush, that is before each wait for a key.
  std::vector<std::string> flushes;
  TerminalDisplay display([&](std::string_view bytes) { flushes.emplace_back(bytes); });
  MemoryKeyboard keyboard;
  Console console(display, keyboard);
  console.SetCursorVisible(false);
  console.Print("*YOUR GROUP NUMBER*--> ");
  keyboard.Type("7\n");
  EXPECT_EQ(ReadEntry(console), "7");
  display.Flush();
  // Two flushes come from the waits for the two keys and the third from the call above. A flush
  // with nothing buffered does not reach the sink, so the count is exact.
  ASSERT_EQ(flushes.size(), 3u);
  EXPECT_EQ(flushes[0],
            "\x1b[?25l*YOUR GROUP NUMBER*--> ? \x1b[?25h");  // waiting for the first key
  // The key typed: its echo and the cursor placed behind it, no repaint.
  EXPECT_EQ(flushes[1], "7");
  EXPECT_EQ(flushes[2], "\x1b[?25l\r\n");
  EXPECT_EQ(display.screen().TrimmedRow(1), "*YOUR GROUP NUMBER*--> ? 7");
}

TEST_F(TerminalDisplayTest, RedrawShowsTheSameScreen) {
  display_.Begin();
  display_.Clear();
  display_.SetCursorVisible(false);
  display_.PutGlyph("x");
  display_.MoveCursor(25, 1);
  display_.PutGlyph("y");
  display_.MoveCursor(3, 5);
  display_.PutGlyph("z");
  TakeBytes();
  display_.Redraw();
  // Row 3 is drawn from column 1, so four blanks precede the z. Empty rows are skipped, and row 25
  // follows the scrolling rows because it lies outside their loop.
  EXPECT_EQ(sent_,
            "\x1b(B\x1b[1;24r\x1b[H\x1b[2J\x1b[1;1Hx\x1b[3;1H    z\x1b[25;1Hy\x1b[3;6H\x1b[?25l");
}

TEST_F(TerminalDisplayTest, AResizeDrawsAgainAndKeepsABellNotYetSent) {
  display_.Begin();
  display_.PutGlyph("x");
  display_.Bell();
  display_.Resize(30, 100);
  // The x appears once, since Resize drops the buffered bytes and draws it from the grid. The bell
  // is added after the redraw's own flush, so it takes another flush to send it. With 30 rows the
  // scroll region still ends at 24.
  EXPECT_EQ(TakeBytes(), "\x1b(B\x1b[1;24r\x1b[H\x1b[2J\x1b[1;1Hx\x1b[1;2H\x1b[?25h\a");
}

TEST_F(TerminalDisplayTest, EndShowsTheCursorAndFreesTheScrolling) {
  display_.SetCursorVisible(false);
  display_.PutGlyph("x");
  TakeBytes();
  display_.End();
  // Resetting the scroll region homes the cursor, hence the save and restore around it. The x left
  // the cursor in column 2, so a line break follows.
  EXPECT_EQ(sent_,
            "\x1b(B\x1b[?25h\x1b"
            "7\x1b[r\x1b"
            "8\r\n");
  sent_.clear();
  display_.MoveCursor(5, 1);
  TakeBytes();
  display_.End();
  EXPECT_EQ(sent_,
            "\x1b(B\x1b[?25h\x1b"
            "7\x1b[r\x1b"
            "8");  // already at the start of a line
}

TEST_F(TerminalDisplayTest, MessageGoesToTheBottomRowOfTheTerminalAndAwayAgain) {
  for (const int rows : {25, 24}) {
    TerminalDisplay display([this](std::string_view bytes) { sent_ += bytes; });
    display.Begin(rows, 80);
    display.MoveCursor(25, 1);
    display.PutGlyph("y");
    display.MoveCursor(3, 5);
    display.ShowMessage("Printer: gone");
    display.Flush();
    const std::string bottom = "\x1b[" + std::to_string(rows) + ";1H";
    // The message has 13 characters and is padded with 67 blanks to 80, covering whatever the row
    // held. On 24 rows the screen's row 25 is shown on terminal row 24.
    EXPECT_TRUE(sent_.ends_with(bottom + "Printer: gone" + std::string(67, ' ') + "\x1b[3;5H"))
        << sent_;
    sent_.clear();
    display.ClearMessage();
    display.Flush();
    // The whole row is drawn, not just its one used cell; otherwise the rest of the message would
    // remain.
    EXPECT_EQ(sent_, bottom + "y" + std::string(79, ' ') + "\x1b[3;5H");
    sent_.clear();
    EXPECT_EQ(display.screen().TrimmedRow(25), "y");  // the screen itself never had it
  }
}

TEST_F(TerminalDisplayTest, TooSmallTerminalGetsOnlyTheRequestUntilItGrows) {
  display_.Begin();
  display_.PutGlyph("a");
  display_.Resize(20, 60);
  TakeBytes();
  display_.PutGlyph("b");
  display_.NewLine();
  display_.Bell();
  EXPECT_EQ(TakeBytes(), "");
  EXPECT_FALSE(display_.showing());
  display_.Resize(24, 80);
  // The b typed while the window was too small comes back from the grid, but the bell is lost
  // because the grid does not hold it.
  EXPECT_EQ(sent_, "\x1b(B\x1b[1;23r\x1b[H\x1b[2J\x1b[1;1Hab\x1b[2;1H\x1b[?25h");
}

// Whatever the display is asked to do, a terminal of any size that holds the screen shows what
// the grid holds, rows and cursor, once the bytes have reached it.
TEST(TerminalDisplay, TerminalsOfEverySizeShowTheGrid) {
  const std::vector<std::string> glyphs = {"a", "Z", "7", " ", "\u2550", "\u2551", "\u00e9"};
  for (const auto& [rows, columns] : {std::pair{24, 80}, std::pair{25, 80}, std::pair{30, 100}}) {
    VtermHarness terminal(rows, columns);
    TerminalDisplay display([&](std::string_view bytes) { terminal.Probe(std::string(bytes)); });
    display.Begin(rows, columns);
    // The fixed seed gives the same sequence on every run, so a failing step can be reproduced.
    std::mt19937 random(7);
    for (int step = 0; step < 3000; ++step) {
      const unsigned choice = random() % 100;
      if (choice < 70) {
        display.PutGlyph(glyphs[random() % glyphs.size()]);
      } else if (choice < 92) {
        display.NewLine();
      } else if (choice < 99) {
        display.MoveCursor(static_cast<int>(random() % 25) + 1,
                           static_cast<int>(random() % 80) + 1);
      } else {
        // Clearing takes 1 step in 100, rare enough for text to build up and scroll in between.
        display.Clear();
      }
      if (step % 100 != 99) continue;
      display.Flush();
      const ScreenGrid& grid = display.screen();
      const int top = display.first_shown_row();
      const int scroll_bottom = rows == 24 ? 23 : 24;
      for (int row = 1; row <= scroll_bottom; ++row) {
        // On 24 rows with top at 2, terminal row 1 must show grid row 2 and terminal row 23 grid
        // row 24.
        ASSERT_EQ(terminal.Row(row), grid.TrimmedRow(top + row - 1))
            << rows << " rows, step " << step << ", terminal row " << row;
      }
      ASSERT_EQ(terminal.Row(rows == 24 ? 24 : 25), grid.TrimmedRow(25)) << rows << " rows";
      // Rows below the screen's 25 must stay blank, which matters on the terminal of 30 rows.
      for (int row = 26; row <= rows; ++row) ASSERT_EQ(terminal.Row(row), "");
      const int cursor_row =
          grid.cursor_row() == 25 ? (rows == 24 ? 24 : 25) : grid.cursor_row() - top + 1;
      ASSERT_EQ(terminal.CursorRow(), cursor_row) << rows << " rows, step " << step;
      // After the 80th glyph the grid's cursor stands past the last column, while a terminal keeps
      // its own at 80.
      ASSERT_EQ(terminal.CursorColumn(), std::min(grid.cursor_column(), 80));
    }
  }
}

}  // namespace
}  // namespace talvorx
