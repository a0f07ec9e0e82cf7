/*
 * Runs the session's screens and questions on scripted keys and compares what they leave behind.
 * Printed output goes through a console to a memory screen, where cells and cursor are checked by
 * position, and to a transcript, where the running text is checked as one string. Keys are queued
 * before the call that reads them; with none queued, a wait ends in RunEnd. Tests that need a
 * blank start or several starts build their own console in place of the fixture's.
 */
#include "session/session_flow.h"

#include <gtest/gtest.h>

#include "console/memory_keyboard.h"
#include "console/memory_screen.h"
#include "console/run_end.h"
#include "console/text.h"
#include "console/transcript.h"
#include "session/notice_text.h"

namespace talvorx {
namespace {

// The order of the members matters: console_ is built from screen_ and keys_, and context_ from
// console_, and C++ constructs members in the order they are declared. The transcript is added as
// a second display, so one call can be checked both by position and as text.
class SessionFlowTest : public ::testing::Test {
 protected:
  SessionFlowTest() : console_(screen_, keys_), context_(console_, Edition::kTalvorx2) {
    console_.AddDisplay(&transcript_);
  }

  MemoryScreen screen_;
  MemoryKeyboard keys_;
  Transcript transcript_;
  Console console_;
  SessionContext context_;
};

TEST(NoticeTextTest, EveryLineFitsTheBox) {
  // The box has its frame in columns 7 and 70, which leaves 70 - 7 - 1 = 62 columns for a line.
  for (std::string_view line : kNoticeText) EXPECT_LE(CharacterCount(line), 62) << line;
  // The text starts in column 27, so 27 plus its length is the column after its last character. At
  // most 81 means that it ends by column 80; the next check does the same from column 28.
  EXPECT_LE(27 + CharacterCount(kRightsNotice), 81);
  EXPECT_LE(28 + CharacterCount(kDistributionTerms), 81);
  EXPECT_LE(CharacterCount(kInstructionAuthorLine), 80);
  EXPECT_LE(CharacterCount(kInstructionAddressLine), 80);
}

TEST_F(SessionFlowTest, NoticeScreenBeforeTheKey) {
  // No key comes, so the run ends at the wait with the notice still on the screen.
  MemoryScreen screen;
  MemoryKeyboard keys;
  Console console(screen, keys);
  SessionContext context(console, Edition::kTalvorx2);
  EXPECT_THROW(ShowNotice(context), RunEnd);

  // Cell counts rows and columns from 1, while substr on a Row counts from 0: offset 27 below is
  // column 28.
  EXPECT_EQ(screen.Cell(4, 7), "\u2553");
  EXPECT_EQ(screen.Cell(4, 8), "\u2500");
  EXPECT_EQ(screen.Cell(4, 70), "\u2556");
  EXPECT_EQ(screen.Cell(17, 7), "\u2559");
  EXPECT_EQ(screen.Cell(17, 70), "\u255C");
  for (int row = 5; row <= 16; ++row) {
    EXPECT_EQ(screen.Cell(row, 7), "\u2551") << row;
    EXPECT_EQ(screen.Cell(row, 70), "\u2551") << row;
    EXPECT_EQ(screen.Cell(row, 71), " ") << row;
  }
  // An empty notice line: the frame, 62 blanks, the frame.
  EXPECT_EQ(screen.Row(7), std::string(6, ' ') + "\u2551" + std::string(62, ' ') + "\u2551" +
                              std::string(10, ' '));
  EXPECT_EQ(screen.Cell(1, 19), " ");
  EXPECT_EQ(screen.Cell(1, 20), "\u2550");
  EXPECT_EQ(screen.Cell(1, 35), " ");
  EXPECT_EQ(screen.Cell(1, 36), "V");
  EXPECT_EQ(screen.Cell(1, 56), "\u2550");
  EXPECT_EQ(screen.Cell(1, 57), " ");
  EXPECT_EQ(screen.Row(3).substr(27, kDistributionTerms.size()), kDistributionTerms);
  EXPECT_EQ(screen.Row(19).substr(26, kRightsNotice.size()), kRightsNotice);
  EXPECT_EQ(screen.TrimmedRow(25), "Hit any key to continue ...");
  EXPECT_EQ(screen.cursor_row(), 25);
  // The prompt takes 27 characters, so the cursor waits in column 28, right behind it.
  EXPECT_EQ(screen.cursor_column(), 28);
  EXPECT_FALSE(screen.cursor_visible());
}

TEST_F(SessionFlowTest, NoticeKeyIsConsumedAndTheTitleFollowsOnAClearedScreen) {
  keys_.Press(SpecialKey(key_code::kF1));
  ShowNotice(context_);
  ShowTitle(context_);
  // One key was queued and one read, so the title itself waits for nothing.
  EXPECT_EQ(keys_.keys_read(), 1u);
  EXPECT_EQ(screen_.Row(1).substr(32, 13), "T A L V O R X");
  EXPECT_EQ(screen_.Cell(1, 32), " ");
  EXPECT_EQ(screen_.Row(2).substr(14, 47), "** COMPUTER IDENTIFICATION OF MICROORGANISMS **");
  EXPECT_EQ(screen_.Row(3).substr(32, 12), "Experimental");
  EXPECT_EQ(screen_.TrimmedRow(4), "");
  // The prompt of the notice stood in this row; finding it empty shows that the screen was cleared
  // in between.
  EXPECT_EQ(screen_.TrimmedRow(25), "");
  EXPECT_EQ(console_.row(), 5);
  EXPECT_EQ(context_.pad_blanks, std::string(25, ' '));
}

TEST_F(SessionFlowTest, InstructionsOnlyForY) {
  // A new console for each key makes the transcript start empty, so the whole text can be
  // compared. "n", Enter and an unrelated key must give the same result: the question and no
  // instructions.
  for (const std::string key : {"n", "\r", "x"}) {
    MemoryKeyboard keys;
    Transcript transcript;
    Console console(transcript, keys);
    SessionContext context(console, Edition::kTalvorx2);
    keys.Type(key);
    AskInstructions(context);
    EXPECT_EQ(transcript.text(), "\n*INSTRUCTIONS IN THE USE OF THIS SYSTEM*? \n") << key;
  }
  // "Y" accepts in upper case; "a" and "b" answer the two pauses, one within the instructions and
  // one at their end. No key left over shows that both pauses took theirs.
  keys_.Type("Yab");
  AskInstructions(context_);
  const std::string& text = transcript_.text();
  EXPECT_NE(text.find("\n\n   Welcome to T A L V O R, the computer identification system\n"),
            std::string::npos);
  EXPECT_NE(text.find("\n                  ###  STRIKE ANY KEY TO CONTINUE  ###\n"
                      "   All isolates should be checked"),
            std::string::npos);
  EXPECT_NE(text.find("improvements are\nwelcome via mail correspondence.  Thanks\n" +
                      std::string(66, '=') + "\n"),
            std::string::npos);
  EXPECT_TRUE(text.ends_with("###  STRIKE ANY KEY TO CONTINUE  ###\n\n"));
  EXPECT_EQ(keys_.keys_left(), 0u);
}

TEST_F(SessionFlowTest, AnotherIsolateAndSameGroup) {
  // The first answer asks for another isolate, the second for the same group. This case has to
  // come first, because it compares the whole transcript, which the later calls add to.
  keys_.Type("yy");
  EXPECT_EQ(AskAnotherIsolate(context_), AnotherIsolate::kSameGroup);
  EXPECT_EQ(transcript_.text(), "\n\n*ANOTHER ISOLATE IDENTIFICATION*?\n" + std::string(65, '*') +
                                    "\n\n\n*SAME MICROBIAL GROUP*?\n");
  keys_.Type("yn");
  EXPECT_EQ(AskAnotherIsolate(context_), AnotherIsolate::kNewGroup);
  // One key is enough here: declining the first question ends the exchange before the group is
  // asked for.
  keys_.Type("\r");
  EXPECT_EQ(AskAnotherIsolate(context_), AnotherIsolate::kEnd);
}

TEST_F(SessionFlowTest, EndSessionStampsDateAndTimeAtColumn25) {
  std::tm moment{};
  // std::tm counts years from 1900 and months from 0, so month 2 is the 03 of the expected stamp.
  moment.tm_year = 2026 - 1900;
  moment.tm_mon = 2;
  moment.tm_mday = 7;
  moment.tm_hour = 9;
  moment.tm_min = 5;
  moment.tm_sec = 59;
  // A negative value lets mktime find out whether daylight saving time applies, so the hour stays
  // 9 in the local time zone.
  moment.tm_isdst = -1;
  const auto stamp = std::chrono::system_clock::from_time_t(std::mktime(&moment)) +
                     std::chrono::milliseconds(600);  // rounds to the next second
  // The fixed clock makes the stamp predictable: 09:05:59.6 is expected as 09:06:00, which also
  // carries into the minutes.
  context_.now = [stamp] { return stamp; };
  console_.Print("*ANOTHER ISOLATE IDENTIFICATION*?");
  try {
    EndSession(context_);
    // Reached only when EndSession returns; the test requires it to leave by throwing RunEnd with
    // status 0.
    FAIL() << "EndSession returned";
  } catch (const RunEnd& end) {
    EXPECT_EQ(end.exit_status, 0);
  }
  EXPECT_EQ(screen_.Row(2).substr(0, 24), std::string(24, ' '));
  EXPECT_EQ(screen_.TrimmedRow(2).substr(24), "PERFORMED ON 03-07-2026     09:06:00");
  EXPECT_EQ(console_.row(), 3);
}

}  // namespace
}  // namespace talvorx
