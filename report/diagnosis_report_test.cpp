#include "report/diagnosis_report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "edition/report_layout.h"
#include "ident/score.h"
#include "tests/report_session.h"

namespace talvorx {
namespace {

// Scores the group and writes the whole report; one key answers the pause.
std::string Report(TestSession& session, LoadedGroup group, bool evaluate = false,
                   ScoreTable* scores = nullptr, std::optional<std::string>* best = nullptr) {
  // The key has to be queued before the report runs, because the pause waits for it in the middle
  // of ScoreAndReport.
  session.keyboard.Type(" ");
  const std::optional<std::string> best_match = ScoreAndReport(session, &group, evaluate);
  // The group is a by-value copy, so the scores have to be handed out here; the caller's own group
  // does not receive them.
  if (scores) *scores = group.scores;
  if (best) *best = best_match;
  // Zero keys left shows that the pause really took the key.
  EXPECT_EQ(session.keyboard.keys_left(), 0u);
  return session.Text();
}

// getline drops the line ends, and a final line end adds no empty element, so expected lists stop
// at the last printed line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// What follows the line "*ISOLATE TEST RESULTS AGAINST ...*".
std::vector<std::string> LinesAfterDisagreementHeading(const std::string& text) {
  const std::vector<std::string> lines = Lines(text);
  for (size_t k = 0; k < lines.size(); ++k) {
    if (lines[k].rfind("*ISOLATE TEST RESULTS AGAINST ", 0) == 0) {
      return std::vector<std::string>(lines.begin() + static_cast<long>(k) + 1, lines.end());
    }
  }
  // Records the failure without stopping the test; the empty result then goes into the caller's
  // comparison.
  ADD_FAILURE() << "no disagreement heading in\n" << text;
  return {};
}

const std::string kHeading =
    "   **COMPUTER DIAGNOSIS**      **IDENTIFICATION SCORE**     **PERFECT SCORE**";

// A positive result disagrees when the probability is 2.5 or less, a negative one when it is above
// 7.5. AB, positive at 2.5, and LONGERNAME, negative at 7.6, are therefore listed, while LACT,
// negative at exactly 7.5, and MAN, positive at 2.6, are not. SOR has the low value too but was
// not done. The printed sign is the one expected of the species, the opposite of the result, and
// the name is cut to four characters.
TEST(DiagnosisReportTest, DisagreementsUseStrictAndInclusiveBounds) {
  TestSession session(Edition::kTalvorx2);
  const std::string text =
      Report(session, MakeGroup({"BEST"}, {"AB", "LONGERNAME", "LACT", "MAN", "SOR"},
                                {{2.5f, 7.6f, 7.5f, 2.6f, 2.5f}}, "+--+0"));
  EXPECT_EQ(LinesAfterDisagreementHeading(text),
            (std::vector<std::string>{"AB      0.250    -", "LONG    0.760    +"}));
}

// The differences between the species are 6.5 for D65 and M65 and 7.5 for D75 and M75, one of each
// pair in either direction. Rounding half to even gives 6, which is not beyond six, and 8, which
// is and prints as 0.800. The sign is minus where FIRST has the higher value and plus where it has
// the lower. DONE differs by 8 but already has a result, so it stays out.
TEST(DiagnosisReportTest, MissingTestsAreListedBeyondARoundedSixOnEitherSide) {
  TestSession session(Edition::kTalvorx2);
  const std::string text =
      Report(session,
             MakeGroup({"FIRST", "SECOND"}, {"DONE", "D65", "M65", "D75", "M75"},
                       {{9, 8.5f, 2, 9, 1.5f}, {1, 2, 8.5f, 1.5f, 9}}, "+0000"),
             true);
  EXPECT_EQ(
      LinesAfterDisagreementHeading(text),
      (std::vector<std::string>{"          NONE", "",
                                "*SIGNIFICANT TESTS NOT DONE TO DIFFERENTIATE FIRST FROM SECOND*",
                                "D75     0.800    -", "M75     0.800    +"}));
}

// Probabilities of 5 lie between the two disagreement bounds, so the first section is NONE in each
// case and what follows it depends on the evaluation alone. Species with equal scores keep their
// order in the group, which is why ONE is the best match.
TEST(DiagnosisReportTest, EvaluationNeedsTheAnswerYesAndASecondCandidate) {
  struct Case {
    std::vector<std::string> names;
    std::vector<std::vector<float>> probabilities;
    bool evaluate;
    std::vector<std::string> expected;
  };
  const std::string none = "          NONE";
  const Case cases[] = {
      {{"ONLY"}, {{5, 5}}, true, {none}},
      {{"ONE", "TWO"}, {{5, 5}, {5, 5}}, false, {none}},
      // Every test done: each other candidate gets its heading and "NONE".
      {{"ONE", "TWO", "THREE"},
       {{5, 5}, {5, 5}, {5, 5}},
       true,
       {none, "", "*SIGNIFICANT TESTS NOT DONE TO DIFFERENTIATE ONE FROM TWO*", none, "",
        "*SIGNIFICANT TESTS NOT DONE TO DIFFERENTIATE ONE FROM THREE*", none}},
  };
  for (const Case& c : cases) {
    TestSession session(Edition::kTalvorx2);
    const std::string text =
        Report(session, MakeGroup(c.names, {"A", "B"}, c.probabilities, "+-"), c.evaluate);
    EXPECT_EQ(LinesAfterDisagreementHeading(text), c.expected) << text;
  }
}

// The score starts in column 40 or 50. A name of 39 characters leaves the cursor exactly on column
// 40, so the score follows without a gap; with 40 characters the cursor is past it, and the score
// moves to column 40 of the next line. The other edition does the same at 49 and 50.
TEST(DiagnosisReportTest, LongNamesPushTheScoreToTheNextLine) {
  struct Case {
    Edition edition;
    int name_length;
    bool score_on_next_line;
  };
  const Case cases[] = {{Edition::kTalvorx2, 39, false},
                        {Edition::kTalvorx2, 40, true},
                        {Edition::kTalvorx, 49, false},
                        {Edition::kTalvorx, 50, true}};
  for (const Case& c : cases) {
    TestSession session(c.edition);
    const std::string name(static_cast<size_t>(c.name_length), 'N');
    const std::vector<std::string> lines =
        Lines(Report(session, MakeGroup({name}, {"A"}, {{5}}, "+")));
    ASSERT_GE(lines.size(), 4u);
    const int column = ReportLayoutFor(c.edition).score_column;
    const std::string perfect = c.edition == Edition::kTalvorx2 ? std::string(15, ' ') + " 1 " : "";
    if (c.score_on_next_line) {
      EXPECT_EQ(lines[2], name);
      EXPECT_EQ(lines[3], std::string(static_cast<size_t>(column - 1), ' ') + "1.000" + perfect);
    } else {
      EXPECT_EQ(lines[2], name + "1.000" + perfect);
    }
  }
}

// With no test done, the 101 species share the score equally: 1/101 is about 0.0099, just under
// the 0.010 needed. Evaluation is switched on to show that the report still ends at the message.
TEST(DiagnosisReportTest, NoCandidateSaysSoAndNamesNoBestMatch) {
  std::vector<std::string> names;
  for (int i = 1; i <= 101; ++i) names.push_back(std::string("SPECIES ").append(std::to_string(i)));
  TestSession session(Edition::kTalvorx2);
  // Starts with a value so that an empty optional at the end proves the report returned none.
  std::optional<std::string> best = "not written";
  const std::string text =
      Report(session, MakeGroup(names, {"A"}, std::vector<std::vector<float>>(101, {5}), "0"), true,
             nullptr, &best);
  EXPECT_EQ(text, "\n" + kHeading +
                      "\n\nHit any key to continue ...\n\n"
                      "*NO SPECIES REACHES AN IDENTIFICATION SCORE OF 0.010*\n");
  EXPECT_FALSE(best.has_value());
}

TEST(DiagnosisReportTest, PerfectScoresTooSmallForSinglePrecisionComeFromTheLogarithms) {
  struct Case {
    const char* name;
    LoadedGroup group;
    std::vector<std::string> perfect;  // the perfect-score text of ranks 1, 2, ...
  };
  // 69 tests not done: each best possible likelihood is at least 5^69, far beyond e^103; the
  // two species are equally far from their best.
  std::vector<Case> cases;
  cases.push_back(
      {"69 tests not done",
       MakeGroup({"ONE", "TWO"}, NumberedTests(69),
                 {std::vector<float>(69, 9), std::vector<float>(69, 1)}, std::string(69, '0')),
       {" .5 ", " .5 "}});
  // 100 tests, all "+": the first species matches perfectly, the window moves column 1 by
  // hundreds.
  cases.push_back({"a perfect match of 100 tests",
                   MakeGroup({"ALL POSITIVE", "ALL NEGATIVE"}, NumberedTests(100),
                             {std::vector<float>(100, 9.99f), std::vector<float>(100, 0.01f)},
                             std::string(100, '+')),
                   {" 1 "}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestSession session(Edition::kTalvorx2);
    ScoreTable scores;
    const std::vector<std::string> lines = Lines(Report(session, c.group, false, &scores));
    EXPECT_GT(scores.perfect_sum, 0.0f);
    for (size_t k = 0; k < c.perfect.size(); ++k) {
      // A row has 39 columns of name and blanks, 5 of score and 15 blanks, so the perfect score
      // begins at index 59. The second case lists rank 1 alone, because ALL NEGATIVE scores far
      // below the threshold and gets no row.
      EXPECT_EQ(lines[2 + k].substr(59), c.perfect[k]) << lines[2 + k];
    }
  }
}

TEST(DiagnosisReportTest, FewTestsDoneInAWideGroupStillTellTheSpeciesApart) {
  // 30 species x 60 tests, five of them done: every perfect score was 0 before.
  std::vector<std::string> names;
  std::vector<std::vector<float>> values;
  for (int i = 1; i <= 30; ++i) {
    names.push_back("SPECIES " + std::to_string(i));
    std::vector<float> row;
    // The formula gives values from 0.1 to 9.7, spread differently for each species; species 1 has
    // 10 / 10 + 0.1 = 1.1 for its first test.
    for (int j = 1; j <= 60; ++j)
      row.push_back(static_cast<float>((i * 7 + j * 3) % 97) / 10.0f + 0.1f);
    values.push_back(row);
  }
  TestSession session(Edition::kTalvorx2);
  ScoreTable scores;
  const std::vector<std::string> lines =
      Lines(Report(session, MakeGroup(names, NumberedTests(60), values, "+-+-+"), false, &scores));
  // Without a candidate the loop below would check nothing and the test would pass.
  ASSERT_GE(scores.candidate_count, 1);
  for (int rank = 1; rank <= scores.candidate_count; ++rank) {
    EXPECT_NE(lines[static_cast<size_t>(1 + rank)].substr(59), " 0 ") << lines[1 + rank];
  }
}

// ODD has infinities, a NaN and huge values among both the done and the not-done tests, and PLAIN
// has an infinity in the last test, which was not done. The heading looked for at the end shows
// that PLAIN ranks first and ODD is still a candidate, so the section comparing their not-done
// tests was written and is part of the text searched.
TEST(DiagnosisReportTest, ValuesOffTheScaleNeverShowAsNanOrInfinity) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::nanf("");
  for (Edition edition : {Edition::kTalvorx2, Edition::kTalvorx}) {
    TestSession session(edition);
    const std::string text = Report(session,
                                    MakeGroup({"ODD", "PLAIN"}, NumberedTests(9),
                                              {{inf, -inf, nan, 0, 10, -1e30f, 1e30f, -1e30f, inf},
                                               {5, 5, 5, 5, 5, 0.01f, 5, 5, -inf}},
                                              "+-+-++000"),
                                    true);
    for (const char* bad : {"nan", "NAN", "inf", "INF"}) {
      EXPECT_EQ(text.find(bad), std::string::npos) << text;
    }
    EXPECT_NE(text.find("*SIGNIFICANT TESTS NOT DONE TO DIFFERENTIATE PLAIN FROM ODD*"),
              std::string::npos)
        << text;
  }
}

}  // namespace
}  // namespace talvorx
