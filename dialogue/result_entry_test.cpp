/*
 * Runs EnterResults on scripted keys and compares the screen text, echoes and line ends included,
 * along with the stored results. Each test builds its own session and group, and some check that
 * no keys are left over, which would reveal a question that was not asked. Two tests go on into
 * the report to check how entry and report join on the screen.
 */
#include "dialogue/result_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keyboard.h"
#include "report/diagnosis_report.h"
#include "tests/report_session.h"

namespace talvorx {
namespace {

// The two one-key questions show no echo of the key. The closing "? " is the prompt of the entry
// itself, and the typed strain number follows it.
const std::string kQuestions =
    "\n*WOULD YOU LIKE AN EVALUATION OF YOUR MISSING TESTS*? \n"
    "\n*DO YOU WISH TESTS PRINTED VERTICALLY*? \n"
    "\n*WHAT IS YOUR STRAIN NUMBER* ? ";

const std::string kHeading =
    "   **COMPUTER DIAGNOSIS**      **IDENTIFICATION SCORE**     **PERFECT SCORE**";

const std::string kPleaseEnter = "*PLEASE ENTER ONLY A +,-, OR 0(ZERO)*\n";

TEST(ResultEntryTest, HorizontalFormAsksEachTestUntilTheReplyIsValid) {
  // The keys answer n and x, then give an empty strain number. " + " is accepted with its blanks;
  // "++", "1", "x" and an empty line are refused for the second test. For "a,b" the entry itself
  // asks again with "Redo from start", so kPleaseEnter does not follow.
  TestSession session(Edition::kTalvorx2, "nx\n + \n++\n1\nx\n\na,b\n-\n");
  SessionOptions options;
  LoadedGroup group = MakeGroup({"S"}, {"GLUCOSE", "AB"}, {{5, 5}});
  EnterResults(session.console, group.database, &group.results, &options);
  // Names are padded to the longest one in the group, so "AB" takes the seven columns of "GLUCOSE"
  // before the two blanks.
  EXPECT_EQ(session.Text(), kQuestions +
                                "\n"
                                "GLUCOSE  ?  + \n"
                                "AB       ? ++\n" +
                                kPleaseEnter + "? 1\n" + kPleaseEnter + "? x\n" + kPleaseEnter +
                                "? \n" + kPleaseEnter +
                                "? a,b\n\nRedo from start\n"
                                "? -\n");
  EXPECT_EQ(group.results.results, ResultsOf("+-").results);
  EXPECT_FALSE(options.evaluate_missing_tests);
  EXPECT_FALSE(options.vertical_entry);
  EXPECT_EQ(options.strain_number, "");
  EXPECT_EQ(session.keyboard.keys_left(), 0u);
}

TEST(ResultEntryTest, OnlyYesToTheSecondQuestionSelectsTheVerticalForm) {
  struct Case {
    std::string key;
    bool vertical;
  };
  // Enter is character 13; a key without a character reads as character 0.
  const Case cases[] = {{"Y", true},   {"y", true},  {"n", false},
                        {"\n", false}, {"1", false}, {SpecialKey(key_code::kUp), false}};
  for (const Case& c : cases) {
    // The fixed "Y" answers the first question, so only the key under test decides the form.
    TestSession session(Edition::kTalvorx2, "Y");
    session.keyboard.Press(c.key == "\n" ? std::string(1, kEnterKey) : c.key);
    session.keyboard.Type("A-7\n+\n");
    SessionOptions options;
    LoadedGroup group = MakeGroup({"S"}, {"A"}, {{5}});
    EnterResults(session.console, group.database, &group.results, &options);
    // The one-letter heading still fills four rows, three of them blank. The vertical form stops
    // behind the "+", while the horizontal one ends its line.
    const std::string form = c.vertical ? "\nA\n \n \n \n+" : "A  ? +\n";
    EXPECT_EQ(session.Text(), kQuestions + "A-7\n" + form) << c.key;
    EXPECT_EQ(options.vertical_entry, c.vertical) << c.key;
    EXPECT_TRUE(options.evaluate_missing_tests);
    EXPECT_EQ(group.results.results, ResultsOf("+").results);
  }
}

TEST(ResultEntryTest, VerticalFormTestsTheLengthThenEachCharacter) {
  // Four lines for three tests: "+-" is too short, "+ -" has the right length but a blank as a
  // code, "+-00" is too long and "+-0" is accepted.
  TestSession session(Edition::kTalvorx2, "nyS\n+-\n+ -\n+-00\n+-0\n");
  SessionOptions options;
  LoadedGroup group = MakeGroup({"S"}, {"AB", "GLUCOSE", "X"}, {{5, 5, 5}});
  EnterResults(session.console, group.database, &group.results, &options);
  const std::string headings = "\nAGX\nBL \n U \n C \n";
  const std::string length = "\n*PLEASE ENTER EXACTLY 3 RESULTS*\n\n";
  EXPECT_EQ(session.Text(), kQuestions + "S\n" + headings + "+-" + length + headings + "+ -" +
                                "\n*ERROR, PLEASE ENTER EITHER A +, -, OR 0(ZERO)*\n\n" + headings +
                                "+-00" + length + headings + "+-0");
  EXPECT_EQ(group.results.results, ResultsOf("+-0").results);
  // The cursor stays behind the typed line; the report's opening ends it.
  EXPECT_EQ(session.console.column(), 4);
  PrintReportOpening(session.console, session.edition);
  EXPECT_NE(session.Text().find("+-0\n   **COMPUTER DIAGNOSIS**"), std::string::npos);
}

TEST(ResultEntryTest, WorkedExampleFromEntryToTheLastLineOfTheReport) {
  TestSession session(Edition::kTalvorx2, "yns1\n+\n-\n");
  // The expected scores fit 0.9 * 0.9 = 0.81 for the first species and 0.5 * 0.5 = 0.25 for the
  // second: 0.81 / 1.06 is 0.764 and 0.25 / 1.06 is 0.236.
  LoadedGroup group = MakeGroup({"SPECIES ONE", "SPECIES TWO"}, {"GLU", "LAC"}, {{9, 1}, {5, 5}});
  SessionOptions options;
  EnterResults(session.console, group.database, &group.results, &options);
  // The entry has used up its keys; this one answers "Hit any key to continue" in the report.
  session.keyboard.Type("x");
  const std::optional<std::string> best =
      ScoreAndReport(session, &group, options.evaluate_missing_tests);

  const std::string blanks28(28, ' '), blanks15(15, ' ');
  EXPECT_EQ(session.Text(),
            "\n*WOULD YOU LIKE AN EVALUATION OF YOUR MISSING TESTS*? \n"
            "\n*DO YOU WISH TESTS PRINTED VERTICALLY*? \n"
            "\n*WHAT IS YOUR STRAIN NUMBER* ? s1\n"
            "GLU  ? +\n"
            "LAC  ? -\n"
            "\n" +
                kHeading +
                "\n"
                "SPECIES ONE" +
                blanks28 + "0.764" + blanks15 +
                " .5 \n"
                "SPECIES TWO" +
                blanks28 + "0.236" + blanks15 +
                " .5 \n"
                "\nHit any key to continue ...\n\n"
                "*ISOLATE TEST RESULTS AGAINST SPECIES ONE*\n"
                "          NONE\n"
                "\n*SIGNIFICANT TESTS NOT DONE TO DIFFERENTIATE SPECIES ONE FROM SPECIES TWO*\n"
                "          NONE\n");
  EXPECT_EQ(session.screen.bells(), 1);
  EXPECT_EQ(best, "SPECIES ONE");
  EXPECT_EQ(options.strain_number, "s1");
}

TEST(ResultEntryTest, MoreTestsThanOneLineHoldsAreAskedOneByOne) {
  std::string keys = "ny\n";
  // One reply for each of 256 tests, one test more than a typed line holds, so the y to the
  // vertical form is overridden.
  for (int j = 0; j < 256; ++j) keys += "0\n";
  TestSession session(Edition::kTalvorx2, keys);
  SessionOptions options;
  LoadedGroup group = MakeGroup({"S"}, NumberedTests(256), {std::vector<float>(256, 5)});
  EnterResults(session.console, group.database, &group.results, &options);
  const std::string text = session.Text();
  const std::string opening =
      kQuestions + "\n*MORE THAN 255 TESTS, PLEASE ENTER THEM ONE BY ONE*\nT1    ? 0\nT2    ? 0\n";
  EXPECT_EQ(text.substr(0, opening.size()), opening);
  EXPECT_EQ(group.results.results, std::vector<Result>(256, Result::kNotDone));
  // A "0" is stored as kNotDone, which is also the value before entry, so it is the empty keyboard
  // that shows that all 256 replies were read.
  EXPECT_EQ(session.keyboard.keys_left(), 0u);
}

}  // namespace
}  // namespace talvorx
