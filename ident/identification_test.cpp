#include "ident/identification.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/group_fixture.h"

namespace talvorx {
namespace {

// The verdict rests on the best match's typicality, never on another candidate's.
TEST(IdentificationTest, TheVerdictTakesTheBestMatchsTypicality) {
  const struct {
    const char* what;
    std::vector<std::vector<float>> rows;
    double atypical;
    Verdict verdict;
  } cases[] = {
      // A (0.831, typicality 1) is not atypical; B (0.169, typicality 0.25) would be.
      {"best typical, last atypical",
       {{9.9f, 9.9f}, {9.9f, 2.0f}},
       0.5,
       Verdict::kLowDiscrimination},
      // A (0.613, typicality 0.667) is atypical; B (0.387, typicality 1) would not be.
      {"best atypical, last typical", {{9.9f, 4.0f}, {5.0f, 5.0f}}, 0.8, Verdict::kAtypical},
  };
  for (const auto& c : cases) {
    const LoadedGroup group = MakeGroup({"A", "B"}, NumberedTests(2), c.rows);
    const IsolateScorer scorer(group.database, Edition::kTalvorx2);
    const IsolateResults results = ResultsOf("++");
    const Identification identification = Identify(scorer, results, {0.999, c.atypical});
    const ScoreTable& scores = identification.scores;
    ASSERT_EQ(scores.candidate_count, 2) << c.what;
    ASSERT_EQ(scores.Row(1).species, 1) << c.what;
    EXPECT_EQ(
        identification.typicality_logs,
        (std::vector<double>{scorer.TypicalityLog(results, 1), scorer.TypicalityLog(results, 2)}))
        << c.what;
    EXPECT_EQ(VerdictText(identification.verdict), std::string(VerdictText(c.verdict))) << c.what;
  }
}

// 200 species, none reaching 0.010: species 1 explains nothing (typicality 1e-4), the 199 others
// tie as textbook matches. The verdict is that of species 2, the first of the highest.
TEST(IdentificationTest, WithoutCandidatesTheVerdictTakesTheBestMatchNotTheFirstSpecies) {
  std::vector<std::string> names = {"Poor"};
  std::vector<std::vector<float>> rows = {{0.1f, 0.1f}};
  for (int species = 2; species <= 200; ++species) {
    names.push_back("Typical " + std::to_string(species));
    rows.push_back({9.9f, 9.9f});
  }
  const LoadedGroup group = MakeGroup(names, NumberedTests(2), rows);
  const IsolateScorer scorer(group.database, Edition::kTalvorx2);
  const IsolateResults results = ResultsOf("++");
  const Identification identification = Identify(scorer, results, {});
  ASSERT_EQ(identification.scores.candidate_count, 0);
  ASSERT_EQ(BestMatch(identification.scores), 2);
  EXPECT_EQ(identification.typicality_logs, std::vector<double>{scorer.TypicalityLog(results, 2)});
  EXPECT_EQ(VerdictText(identification.verdict),
            std::string(VerdictText(Verdict::kLowDiscrimination)));
}

TEST(IdentificationTest, NoTestDoneIsNoResultsWhateverTheScores) {
  const LoadedGroup group = MakeGroup({"A", "B"}, NumberedTests(2), {{9.9f, 0.1f}, {0.1f, 9.9f}});
  const IsolateScorer scorer(group.database, Edition::kTalvorx2);
  const Identification identification = Identify(scorer, ResultsOf("00"), {0.5, 0.0});
  EXPECT_EQ(identification.scores.candidate_count, 2);
  EXPECT_EQ(VerdictText(identification.verdict), std::string(VerdictText(Verdict::kNoResults)));
}

}  // namespace
}  // namespace talvorx
