/*
 * Checks the exact bytes that the terminal display sends for each operation. The fixture's sink
 * appends them to sent_, and TakeBytes flushes and empties it, so a test can discard the setup
 * output and compare only what follows. Redraw and End are checked without a further flush, as
 * they must send their bytes themselves.
 */
#include "console/terminal_display.h"

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/conventions.h"
#include "console/memory_keyboard.h"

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

  // Declared before display_, so that the string its sink writes to is built first and destroyed
  // last.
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
  display_.PutGlyph("\xE2\x95\x93");
  display_.NewLine();
  display_.Bell();
  // Begin limits scrolling to rows 1 to 24, which keeps row 25 in place. In "25;1HH" the first H
  // ends the cursor move and the second is the glyph.
  EXPECT_EQ(TakeBytes(), "\x1b[1;24r\x1b[H\x1b[2J\x1b[?25l\x1b[25;1HH\xE2\x95\x93\r\n\a");
}

TEST_F(TerminalDisplayTest, OutputWaitsForFlush) {
  display_.PutGlyph("a");
  EXPECT_EQ(sent_, "");
  display_.Flush();
  EXPECT_EQ(sent_, "a");
}

TEST_F(TerminalDisplayTest, NeverSendsARawControlByte) {
  for (const char* glyph : {"\x1b", "\a", "\x7f", "\xC2\x9B", "\xFF"}) display_.PutGlyph(glyph);
  // The four control characters, U+009B in its two-byte form among them, become question marks;
  // the lone 0xFF is not valid UTF-8 and becomes U+FFFD.
  EXPECT_EQ(TakeBytes(), "????\xEF\xBF\xBD");
}

TEST_F(TerminalDisplayTest, OneTypedKeySendsOnlyAFewBytes) {
  MemoryKeyboard keyboard;
  Console console(display_, keyboard);
  console.SetCursorVisible(false);
  console.Print("*YOUR GROUP NUMBER*--> ");
  TakeBytes();
  // Enter must be queued along with the digit, since a wait on an empty MemoryKeyboard throws.
  keyboard.Type("7\n");
  ReadEntry(console);
  const std::string bytes = TakeBytes();
  // "? ", the cursor shown, the key echoed, the line ended and the cursor hidden again.
  EXPECT_LT(bytes.size(), 60u) << bytes;
  EXPECT_EQ(bytes.find("\x1b[2J"), std::string::npos);
  EXPECT_NE(bytes.find("7"), std::string::npos);
  EXPECT_EQ(display_.screen().TrimmedRow(1), "*YOUR GROUP NUMBER*--> ? 7");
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
  // Only rows with something on them are sent, each from column 1 up to its last glyph, hence the
  // four blanks before z. The cursor's place and hidden state come last, because drawing moves the
  // cursor.
  EXPECT_EQ(sent_,
            "\x1b[1;24r\x1b[H\x1b[2J\x1b[1;1Hx\x1b[3;1H    z\x1b[25;1Hy\x1b[3;6H\x1b[?25l");
}

TEST_F(TerminalDisplayTest, EndShowsTheCursorAndFreesTheScrolling) {
  display_.SetCursorVisible(false);
  display_.PutGlyph("x");
  TakeBytes();
  display_.End();
  // Resetting the scroll region moves a terminal's cursor home, so it is saved before (ESC 7) and
  // restored after (ESC 8). The literals are split to keep the digits out of the hex escape.
  EXPECT_EQ(sent_, "\x1b[?25h\x1b" "7\x1b[r\x1b" "8\r\n");
  sent_.clear();
  display_.MoveCursor(5, 1);
  TakeBytes();
  display_.End();
  EXPECT_EQ(sent_, "\x1b[?25h\x1b" "7\x1b[r\x1b" "8");  // already at the start of a line
}

}  // namespace
}  // namespace talvorx
