/*
 * Drives the session's screens and questions with keys queued in memory and checks what they
 * print. The fixture's console writes to a screen grid and a transcript at once, so a test can
 * read fixed positions from one and running text from the other. Keys have to be queued before the
 * call that waits for them, because a wait with none left throws RunEnd. The last test runs the
 * whole session loop over database files in a temporary folder.
 */
#include "dialogue/session_flow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "console/screen_grid.h"
#include "console/transcript.h"
#include "dialogue/notice_text.h"
#include "run/run_end.h"
#include "tests/memory_keyboard.h"
#include "tests/test_folder.h"
#include "text/utf8.h"

namespace talvorx {
namespace {

class SessionFlowTest : public ::testing::Test {
 protected:
  SessionFlowTest() : console_(screen_, keys_), context_(console_, Edition::kTalvorx2) {
    console_.AddDisplay(&transcript_);
  }

  // Declaration order matters: console_ is built from screen_ and keys_, and context_ from
  // console_, so each must come after what it uses.
  ScreenGrid screen_;
  MemoryKeyboard keys_;
  Transcript transcript_;
  Console console_;
  SessionContext context_;
};

TEST(NoticeTextTest, EveryLineFitsTheBox) {
  // The frame stands in columns 7 and 70, which leaves 70 - 7 - 1 = 62 columns inside.
  for (std::string_view line : kNoticeText) EXPECT_LE(CharacterCount(line), 62) << line;
  // A text of n characters from column 27 ends in column 27 + n - 1, so a sum of at most 81 keeps
  // it within 80 columns.
  EXPECT_LE(27 + CharacterCount(kRightsNotice), 81);
  EXPECT_LE(28 + CharacterCount(kDistributionTerms), 81);
  EXPECT_LE(CharacterCount(kInstructionAuthorLine), 80);
  EXPECT_LE(CharacterCount(kInstructionAddressLine), 80);
}

TEST_F(SessionFlowTest, NoticeScreenBeforeTheKey) {
  // No key comes, so the run ends at the wait with the notice still on the screen.
  ScreenGrid screen;
  MemoryKeyboard keys;
  Console console(screen, keys);
  SessionContext context(console, Edition::kTalvorx2);
  EXPECT_THROW(ShowNotice(context), RunEnd);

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
  // Cell counts rows and columns from 1. The rule characters here take three bytes each in UTF-8,
  // so byte offsets into Row(1) would not be columns.
  EXPECT_EQ(screen.Cell(1, 19), " ");
  EXPECT_EQ(screen.Cell(1, 20), "\u2550");
  EXPECT_EQ(screen.Cell(1, 35), " ");
  EXPECT_EQ(screen.Cell(1, 36), "V");
  EXPECT_EQ(screen.Cell(1, 56), "\u2550");
  EXPECT_EQ(screen.Cell(1, 57), " ");
  // substr counts from 0: offset 27 is column 28, the start column used in the width test above.
  EXPECT_EQ(screen.Row(3).substr(27, kDistributionTerms.size()), kDistributionTerms);
  EXPECT_EQ(screen.Row(19).substr(26, kRightsNotice.size()), kRightsNotice);
  EXPECT_EQ(screen.TrimmedRow(25), "Hit any key to continue ...");
  EXPECT_EQ(screen.cursor_row(), 25);
  // The prompt is 27 characters long, so the cursor waits in column 28.
  EXPECT_EQ(screen.cursor_column(), 28);
  EXPECT_FALSE(screen.cursor_visible());
}

TEST_F(SessionFlowTest, NoticeKeyIsConsumedAndTheTitleFollowsOnAClearedScreen) {
  keys_.Press(SpecialKey(key_code::kF1));
  ShowNotice(context_);
  ShowTitle(context_);
  // A function key has no character but still counts as one key, and the title takes none.
  EXPECT_EQ(keys_.keys_read(), 1u);
  EXPECT_EQ(screen_.Row(1).substr(32, 13), "T A L V O R X");
  EXPECT_EQ(screen_.Cell(1, 32), " ");
  EXPECT_EQ(screen_.Row(2).substr(14, 47), "** COMPUTER IDENTIFICATION OF MICROORGANISMS **");
  EXPECT_EQ(screen_.Row(3).substr(32, 12), "Experimental");
  EXPECT_EQ(screen_.TrimmedRow(4), "");
  EXPECT_EQ(screen_.TrimmedRow(25), "");
  EXPECT_EQ(console_.row(), 5);
  EXPECT_EQ(context_.pad_blanks, std::string(25, ' '));
}

TEST_F(SessionFlowTest, InstructionsOnlyForY) {
  // Each key gets its own console and transcript, so the text compared is from that one answer.
  for (const std::string key : {"n", "\r", "x"}) {
    MemoryKeyboard keys;
    Transcript transcript;
    Console console(transcript, keys);
    SessionContext context(console, Edition::kTalvorx2);
    keys.Type(key);
    AskInstructions(context);
    EXPECT_EQ(transcript.text(), "\n*INSTRUCTIONS IN THE USE OF THIS SYSTEM*? \n") << key;
  }
  // Y answers the question, then a and b serve the two pauses. A third pause would find no key and
  // throw.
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
  keys_.Type("yy");
  EXPECT_EQ(AskAnotherIsolate(context_), AnotherIsolate::kSameGroup);
  // The whole transcript is compared only here, since later calls append to it.
  EXPECT_EQ(transcript_.text(), "\n\n*ANOTHER ISOLATE IDENTIFICATION*?\n" + std::string(65, '*') +
                                    "\n\n\n*SAME MICROBIAL GROUP*?\n");
  keys_.Type("yn");
  EXPECT_EQ(AskAnotherIsolate(context_), AnotherIsolate::kNewGroup);
  // Enter at the first question ends it. A second question would have no key left and would throw.
  keys_.Type("\r");
  EXPECT_EQ(AskAnotherIsolate(context_), AnotherIsolate::kEnd);
}

TEST_F(SessionFlowTest, EndSessionStampsDateAndTimeAtColumn25) {
  std::tm moment{};
  // tm_year counts from 1900 and tm_mon from 0, so month 2 is March.
  moment.tm_year = 2026 - 1900;
  moment.tm_mon = 2;
  moment.tm_mday = 7;
  moment.tm_hour = 9;
  moment.tm_min = 5;
  moment.tm_sec = 59;
  // -1 lets mktime work out daylight saving for the local time zone.
  moment.tm_isdst = -1;
  // 09:05:59.6 becomes 09:06:00, so the rounding has to carry into the minute.
  const auto stamp = std::chrono::system_clock::from_time_t(std::mktime(&moment)) +
                     std::chrono::milliseconds(600);  // rounds to the next second
  context_.now = [stamp] { return stamp; };
  // Leaves the cursor behind text on row 1, so the stamp has to start a row of its own.
  console_.Print("*ANOTHER ISOLATE IDENTIFICATION*?");
  try {
    EndSession(context_);
    FAIL() << "EndSession returned";
  } catch (const RunEnd& end) {
    EXPECT_EQ(end.exit_status, 0);
  }
  EXPECT_EQ(screen_.Row(2).substr(0, 24), std::string(24, ' '));
  EXPECT_EQ(screen_.TrimmedRow(2).substr(24), "PERFORMED ON 03-07-2026     09:06:00");
  EXPECT_EQ(console_.row(), 3);
}

// Keys typed in advance, with an action that runs when a given number of them has been read.
class KeyboardWithAction : public Keyboard {
 public:
  KeyboardWithAction(std::string_view keys, size_t after, std::function<void()> action)
      : keys_(keys), after_(after), action_(std::move(action)) {}

  std::string PollKey() override { return keys_.PollKey(); }
  std::string WaitKey() override {
    // Checked before the next key is handed out, and only on a wait. The exchange empties action_
    // before the call, so it runs at most once.
    if (action_ && keys_.keys_read() == after_) std::exchange(action_, nullptr)();
    return keys_.WaitKey();
  }

 private:
  MemoryKeyboard keys_;
  size_t after_;
  std::function<void()> action_;
};

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  // The search resumes one character further on, so overlapping matches count: "aa" occurs twice
  // in "aaa".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

TEST(SessionLoopTest, SameGroupKeepsTheTablesAndNewGroupLoadsAfresh) {
  TestFolder folder;
  const std::string first_names = folder.Write("org1", "Alpha\r\nBeta\r\nGamma\r\n");
  const std::string first_tests = folder.Write("tes1", "T1\r\nT2\r\n");
  const std::string first_values = folder.Write("dat1", "9,1\r\n5,5\r\n1,9\r\n");
  const std::string second_names = folder.Write("org2", "Delta\r\nEpsilon\r\n");
  const std::string second_tests = folder.Write("tes2", "U1\r\nU2\r\n");
  const std::string second_values = folder.Write("dat2", "9,9\r\n1,1\r\n");
  const auto own_database = [](const std::string& names, const std::string& tests,
                               const std::string& values) {
    return "9\n" + names + "\ny" + tests + "\ny" + values + "\n";
  };
  // No list, no evaluation, horizontal entry, no strain number.
  const std::string entry = "nnn\n";
  // Notice, instructions, the first database and isolate, then another one of the same group.
  const std::string until_same_group =
      "xn" + own_database(first_names, first_tests, first_values) + entry + "+\n-\nk" + "yy";
  // The first database's files go once the same group is chosen: nothing may read them again.
  const std::string rest = entry + "-\n+\nk" + "yn" +
                           own_database(second_names, second_tests, second_values) + entry +
                           "-\n-\nk" + "n";
  // One character is one key, so the string's length is the number of keys read when the files are
  // removed, just before the second isolate's first key.
  KeyboardWithAction keys(until_same_group + rest, until_same_group.size(), [&] {
    for (const std::string& file : {first_names, first_tests, first_values}) {
      std::filesystem::remove(file);
    }
  });
  Transcript transcript;
  Console console(transcript, keys);
  SessionContext context(console, Edition::kTalvorx2);
  try {
    RunSession(context);
  } catch (const RunEnd& end) {
    EXPECT_EQ(end.exit_status, 0) << transcript.text();
  }
  const std::string& text = transcript.text();
  // Three isolates but two loads: the second isolate reuses the tables in memory.
  EXPECT_EQ(Count(text, "*ONE MOMENT, LOADING DATA BASES*"), 2u) << text;
  EXPECT_EQ(Count(text, "*WOULD YOU LIKE A LIST OF 3 SPECIES IN DATA BASE*? "), 2u);
  EXPECT_EQ(Count(text, "*WOULD YOU LIKE A LIST OF 2 SPECIES IN DATA BASE*? "), 1u);
  EXPECT_EQ(Count(text, "*ISOLATE TEST RESULTS AGAINST Alpha*"), 1u);
  EXPECT_EQ(Count(text, "*ISOLATE TEST RESULTS AGAINST Gamma*"), 1u);
  EXPECT_EQ(Count(text, "*ISOLATE TEST RESULTS AGAINST Epsilon*"), 1u);
  EXPECT_NE(text.find("PERFORMED ON "), std::string::npos);
  EXPECT_FALSE(context.group->database.species_names.empty());
  // Species are numbered from 1, and the context still holds the group loaded last.
  EXPECT_EQ(context.group->database.SpeciesName(1), "Delta");
}

}  // namespace
}  // namespace talvorx
