// The program on terminals of other sizes than 80 x 25, and on windows that change size while it
// runs: 80 x 24, larger, and too small for a while.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/vterm_harness.h"
#include "text/utf8.h"

namespace talvorx {
namespace {

// Runs the real program inside a virtual terminal and checks rows, cursor and exit status for
// different window sizes. Every test first brings a terminal to the opening notice, and most then
// type on to the group menu, so both helpers must run in that order. Text waits show that a screen
// has arrived, and quiet waits let output settle before rows are compared. The tests share
// constants but no terminal.
const std::string kProgram = TALVORX2_PROGRAM;
// A key for the notice, no hardcopy, the instructions with their two pauses: the group menu.
const std::string kToTheGroupMenu = "xnyxx";
const std::string kGroupPrompt = "*YOUR GROUP NUMBER*--> ?";
const std::string kTooSmall = "Please make the window at least 80 x 24";

// Returns void because ASSERT_TRUE can only be used in a function that does.
void StartAtNotice(VtermHarness& terminal) {
  ASSERT_TRUE(terminal.Spawn({kProgram}));
  ASSERT_TRUE(terminal.WaitForText("Hit any key to continue ...")) << terminal.ScreenText();
  // The awaited text can show up before drawing is finished; rows and cursor are read only after
  // output has settled.
  terminal.WaitQuiet(50);
}

void GoToTheGroupMenu(VtermHarness& terminal) {
  // All five keys go out at once, without waiting for the questions in between, so the terminal
  // must still be at the notice.
  terminal.Send(kToTheGroupMenu);
  ASSERT_TRUE(terminal.WaitForText(kGroupPrompt)) << terminal.ScreenText();
  terminal.WaitQuiet(50);
}

// Keeps one final line break: "a\n\n\n" becomes "a\n". Blank rows at the end then do not count as
// a difference between transcripts.
std::string WithoutTrailingEmptyLines(std::string text) {
  while (text.size() >= 2 && text.substr(text.size() - 2) == "\n\n") text.pop_back();
  return text;
}

// Rows first to last of the terminal, joined by line breaks.
std::string Rows(const VtermHarness& terminal, int first, int last) {
  std::string text;
  for (int row = first; row <= last; ++row) text += terminal.Row(row) + "\n";
  return text;
}

void ExpectNothingOutsideTheScreen(const VtermHarness& terminal, int rows) {
  for (int row = 1; row <= rows; ++row) {
    EXPECT_LE(CharacterCount(terminal.Row(row)), 80) << "row " << row;
    // The program's screen is at most 25 rows of 80 characters, so rows below it must stay blank
    // however tall the window is.
    if (row > 25) {
      EXPECT_EQ(terminal.Row(row), "") << "row " << row;
    }
  }
}

TEST(WindowSizeEndToEnd, EightyByTwentyFourShowsTheBottomRowOnRow24) {
  VtermHarness terminal(24, 80);
  StartAtNotice(terminal);
  EXPECT_EQ(terminal.Row(1), std::string(19, ' ') +
                                 "\u2550\u2550\u2550\u2550\u2550\u2550\u2550"
                                 "\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550 V T Q "
                                 "\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550"
                                 "\u2550\u2550\u2550\u2550\u2550");
  EXPECT_EQ(terminal.Row(19), std::string(26, ' ') + "(c) 2026 Varde Laboratory Software");
  EXPECT_EQ(terminal.Row(24), "Hit any key to continue ...");
  EXPECT_EQ(terminal.CursorRow(), 24);
  // The prompt is 27 characters long and columns count from 1, so the cursor rests on column 28.
  EXPECT_EQ(terminal.CursorColumn(), 28);
}

TEST(WindowSizeEndToEnd, TwentyFourRowsShowTheSameRunningTranscriptAsTwentyFive) {
  std::string transcripts[2];
  for (const int rows : {25, 24}) {
    VtermHarness terminal(rows, 80);
    StartAtNotice(terminal);
    GoToTheGroupMenu(terminal);
    EXPECT_EQ(terminal.Row(rows), "") << "the bottom row stays empty";
    EXPECT_EQ(terminal.Row(rows - 1), kGroupPrompt);
    EXPECT_EQ(terminal.CursorRow(), rows - 1);
    // 24 rows go to index 0 and 25 rows to index 1.
    transcripts[rows - 24] = WithoutTrailingEmptyLines(terminal.Transcript());
  }
  EXPECT_EQ(transcripts[0], transcripts[1]);
  // Guards against two equal but empty transcripts passing the comparison above.
  EXPECT_NE(transcripts[0].find("(1)-->     Enterobacteriaceae"), std::string::npos);
}

TEST(WindowSizeEndToEnd, LargerWindowKeepsTheScreenAtTheTopLeft) {
  // The 25 x 80 terminal is the reference for the row comparison at the end.
  VtermHarness small(25, 80);
  StartAtNotice(small);
  GoToTheGroupMenu(small);

  VtermHarness terminal(30, 100);
  StartAtNotice(terminal);
  EXPECT_EQ(terminal.Row(25), "Hit any key to continue ...");
  ExpectNothingOutsideTheScreen(terminal, 30);
  terminal.Resize(40, 120);
  terminal.WaitQuiet(100);
  EXPECT_EQ(terminal.Row(25), "Hit any key to continue ...");
  GoToTheGroupMenu(terminal);
  ExpectNothingOutsideTheScreen(terminal, 40);
  EXPECT_EQ(Rows(terminal, 1, 25), Rows(small, 1, 25));
  // Still the prompt's row on a 25-row screen, not one counted from the bottom of the 40-row
  // window.
  EXPECT_EQ(terminal.CursorRow(), 24);
}

TEST(WindowSizeEndToEnd, ResizeBetweenTwentyFiveAndTwentyFourRowsIsFollowed) {
  VtermHarness terminal(25, 80);
  StartAtNotice(terminal);
  GoToTheGroupMenu(terminal);
  const std::string screen = Rows(terminal, 1, 24);
  terminal.Resize(24, 80);
  terminal.WaitQuiet(100);
  // One row less moves the picture up: old rows 2 to 24 are now rows 1 to 23, so the reference
  // drops everything through its first line break.
  EXPECT_EQ(Rows(terminal, 1, 23), screen.substr(screen.find('\n') + 1));
  EXPECT_EQ(terminal.Row(24), "");
  EXPECT_EQ(terminal.CursorRow(), 23);
  terminal.Resize(25, 80);
  terminal.WaitQuiet(100);
  // The row that had moved off the top must come back, not just leave a blank line.
  EXPECT_EQ(Rows(terminal, 1, 24), screen);
  EXPECT_EQ(terminal.CursorRow(), 24);
}

TEST(WindowSizeEndToEnd, TooSmallWindowHoldsTheRunUntilItIsLargeEnough) {
  VtermHarness terminal(25, 80);
  StartAtNotice(terminal);
  const std::string notice = terminal.ScreenText();

  // Shrunk and grown again: the screen comes back as it was.
  terminal.Resize(20, 70);
  ASSERT_TRUE(terminal.WaitForText(kTooSmall)) << terminal.ScreenText();
  terminal.WaitQuiet(50);
  // Centred: the message has 39 characters, and (70 - 39) / 2 gives 15 blanks; row 10 is the
  // middle of 20.
  EXPECT_EQ(terminal.Row(10), std::string(15, ' ') + kTooSmall);
  // The message replaces the notice. This also means the next wait for the prompt cannot be met by
  // old text.
  EXPECT_EQ(terminal.ScreenText().find("Hit any key"), std::string::npos);
  terminal.Resize(25, 80);
  ASSERT_TRUE(terminal.WaitForText("Hit any key to continue ...")) << terminal.ScreenText();
  terminal.WaitQuiet(50);
  EXPECT_EQ(terminal.ScreenText(), notice);
  EXPECT_EQ(terminal.CursorRow(), 25);
  EXPECT_EQ(terminal.CursorColumn(), 28);

  // A key typed while the window is too small waits until it is large enough.
  terminal.Resize(24, 79);
  // One column short is enough to hold the run, though the 24 rows would do.
  ASSERT_TRUE(terminal.WaitForText(kTooSmall)) << terminal.ScreenText();
  terminal.Send("x");
  terminal.WaitQuiet(200);
  EXPECT_EQ(terminal.ScreenText().find("T A L V O R X"), std::string::npos)
      << terminal.ScreenText();
  EXPECT_NE(terminal.ScreenText().find(kTooSmall), std::string::npos);
  terminal.Resize(24, 80);
  // No second key is sent: the held "x" alone must dismiss the notice.
  ASSERT_TRUE(terminal.WaitForText("T A L V O R X")) << terminal.ScreenText();

  // Ctrl+C still ends the run while the window is too small.
  terminal.Resize(10, 40);
  ASSERT_TRUE(terminal.WaitForText("Please make")) << terminal.ScreenText();
  terminal.Send("\x03");
  // The usual status for a run ended by an interrupt: 128 + 2 = 130.
  EXPECT_EQ(terminal.WaitExit(), 128 + SIGINT);
  EXPECT_TRUE(terminal.CursorVisible());
}

}  // namespace
}  // namespace talvorx
