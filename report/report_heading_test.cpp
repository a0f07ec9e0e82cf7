/*
 * Compares the report layout of the two editions: bells, heading, score column and the sections
 * after the pause. The opening is checked directly on the session's screen, while the other tests
 * run the full report through the Report helper and look at its text. They use groups small enough
 * for the scores to be worked out by hand.
 */
#include <gtest/gtest.h>

#include <string>

#include "edition/report_layout.h"
#include "ident/score.h"
#include "report/diagnosis_report.h"
#include "tests/report_session.h"

namespace talvorx {
namespace {

// Evaluation is always on here, so the missing-test sections are part of the returned text. The
// group is a copy, which lets one group be reported in several sessions.
std::string Report(TestSession& session, LoadedGroup group, ScoreTable* scores = nullptr) {
  session.keyboard.Type(" ");
  ScoreAndReport(session, &group, true);
  if (scores) *scores = group.scores;
  return session.Text();
}

// GLU is positive and LAC negative, so SPECIES ONE gets 9 x (10 - 1) = 81 and SPECIES TWO 5 x 5 =
// 25. Divided by their sum, 106, these give 0.764 and 0.236.
LoadedGroup WorkedExample() {
  return MakeGroup({"SPECIES ONE", "SPECIES TWO"}, {"GLU", "LAC"}, {{9, 1}, {5, 5}}, "+-");
}

TEST(ReportLayoutTest, EachEditionOpensWithItsBellsAndHeading) {
  struct Case {
    Edition edition;
    int bells;
    std::string heading;
  };
  const Case cases[] = {
      {Edition::kTalvorx2, 1,
       "   **COMPUTER DIAGNOSIS**      **IDENTIFICATION SCORE**     **PERFECT SCORE**"},
      {Edition::kTalvorx, 3,
       "   **COMPUTER DIAGNOSIS**" + std::string(15, ' ') + "**IDENTIFICATION SCORE**"},
  };
  for (const Case& c : cases) {
    TestSession session(c.edition);
    session.console.Print("+-");  // the end of a vertical entry line
    PrintReportOpening(session.console, session.edition);
    EXPECT_EQ(session.screen.bells(), c.bells);
    EXPECT_EQ(session.screen.TrimmedRow(1), "+-");
    EXPECT_EQ(session.screen.TrimmedRow(2), c.heading);
    EXPECT_EQ(session.console.row(), 3);
    EXPECT_EQ(session.console.column(), 1);
  }
}

// Each name has 11 characters, and 38 blanks after it bring the score to column 50. The perfect
// sum stays 0 in this edition, which prints no perfect score.
TEST(ReportLayoutTest, EarlierEditionShowsTheScoreInColumnFiftyAlone) {
  TestSession session(Edition::kTalvorx);
  ScoreTable scores;
  const std::string text = Report(session, WorkedExample(), &scores);
  const std::string blanks38(38, ' ');
  EXPECT_EQ(text.substr(0, text.find("\nHit any key")), "\n   **COMPUTER DIAGNOSIS**" +
                                                            std::string(15, ' ') +
                                                            "**IDENTIFICATION SCORE**\n"
                                                            "SPECIES ONE" +
                                                            blanks38 +
                                                            "0.764\n"
                                                            "SPECIES TWO" +
                                                            blanks38 + "0.236\n");
  EXPECT_EQ(scores.perfect_sum, 0.0f);
}

// ALPHA's 1152 is 9 x 8 x (10 - 2) x 2 over the four tests done; DELTA gets 1, about 0.0004 of the
// total. T6 is positive though ALPHA has only 2 there, hence the one disagreement. T4 and T5
// differ by 8 between ALPHA and BETA but by 4 between ALPHA and GAMMA, so GAMMA's section says
// NONE.
TEST(ReportLayoutTest, BothEditionsFindTheSameCandidatesAndTests) {
  // Three candidates (1152, 1024 and 625 of 2802); D stays below 0.010.
  const LoadedGroup group = MakeGroup(
      {"ALPHA", "BETA", "GAMMA", "DELTA"}, NumberedTests(6),
      {{9, 8, 2, 9, 1, 2}, {8, 8, 2, 1, 9, 2}, {5, 5, 5, 5, 5, 5}, {1, 1, 9, 5, 5, 1}}, "++-00+");
  TestSession current(Edition::kTalvorx2);
  TestSession earlier(Edition::kTalvorx);
  const std::string current_text = Report(current, group);
  const std::string earlier_text = Report(earlier, group);

  const std::string pause = "Hit any key to continue ...\n";
  const std::string rest = current_text.substr(current_text.find(pause));
  EXPECT_EQ(rest, pause +
                      "\n*ISOLATE TEST RESULTS AGAINST ALPHA*\n"
                      "T6      0.200    -\n"
                      "\n*SIGNIFICANT TESTS NOT DONE TO DIFFERENTIATE ALPHA FROM BETA*\n"
                      "T4      0.800    -\n"
                      "T5      0.800    +\n"
                      "\n*SIGNIFICANT TESTS NOT DONE TO DIFFERENTIATE ALPHA FROM GAMMA*\n"
                      "          NONE\n");
  EXPECT_EQ(earlier_text.substr(earlier_text.find(pause)), rest);

  const std::string names[] = {"ALPHA", "BETA", "GAMMA"};
  const std::string scores[] = {"0.411", "0.365", "0.223"};
  for (int k = 0; k < 3; ++k) {
    // The leading line end ties the match to the start of a row. Since the match begins on that
    // character, an offset of 40 from it is column 40.
    const std::string start = "\n" + names[k];
    const size_t current_row = current_text.find(start);
    const size_t earlier_row = earlier_text.find(start);
    ASSERT_NE(current_row, std::string::npos);
    ASSERT_NE(earlier_row, std::string::npos);
    // Columns 40-44 and 50-54.
    EXPECT_EQ(current_text.substr(current_row + 40, 5), scores[k]);
    EXPECT_EQ(earlier_text.substr(earlier_row + 50, 5), scores[k]);
  }
  EXPECT_EQ(current_text.find("DELTA"), std::string::npos);
}

}  // namespace
}  // namespace talvorx
