#include "ident/verdict.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/group_fixture.h"

namespace talvorx {
namespace {

// Typicality written out: the product over the done tests of the observed result's probability
// over the more probable one's.
double StraightforwardTypicality(const std::vector<float>& row, std::string_view results) {
  double product = 1.0;
  for (size_t j = 0; j < results.size(); ++j) {
    if (results[j] == '0') continue;
    const double p = row[j];
    const double observed = results[j] == '+' ? p : 10.0 - p;
    product *= observed / std::max(p, 10.0 - p);
  }
  return product;
}

TEST(VerdictTest, TypicalityIsTheObservedOverTheMostProbableResults) {
  const std::vector<std::vector<float>> rows = {{9.9f, 0.1f, 5.0f, 7.5f}, {2.5f, 9.0f, 0.5f, 1.0f}};
  const LoadedGroup group = MakeGroup({"A", "B"}, NumberedTests(4), rows);
  const IsolateScorer scorer(group.database, Edition::kTalvorx2);
  for (const char* results : {"+-++", "-+--", "0+0-", "++++", "0000"}) {
    for (int species = 1; species <= 2; ++species) {
      EXPECT_NEAR(std::exp(scorer.TypicalityLog(ResultsOf(results), species)),
                  StraightforwardTypicality(rows[static_cast<size_t>(species - 1)], results), 1e-12)
          << results << " species " << species;
    }
  }
  // Several species at once give what each gives alone.
  const int species[] = {2, 1, 2};
  double logs[3];
  scorer.TypicalityLogs(ResultsOf("+-0-"), species, 3, logs);
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(logs[k], scorer.TypicalityLog(ResultsOf("+-0-"), species[k]));
  }
  // A textbook isolate is 1; each result against a 99 % test costs a factor of 99.
  EXPECT_EQ(scorer.TypicalityLog(ResultsOf("+-+0"), 1), 0.0);
  const double against = (10.0 - double(9.9f)) / double(9.9f);
  EXPECT_NEAR(std::exp(scorer.TypicalityLog(ResultsOf("--00"), 1)), against, 1e-15);
}

TEST(VerdictTest, DecidedInItsOrder) {
  const LoadedGroup group =
      MakeGroup({"A", "B"}, NumberedTests(3), {{9.9f, 9.9f, 9.9f}, {0.1f, 0.1f, 0.1f}});
  const IsolateScorer scorer(group.database, Edition::kTalvorx2);
  struct Case {
    const char* results;
    VerdictThresholds thresholds;
    Verdict verdict;
  };
  const Case cases[] = {
      {"000", {}, Verdict::kNoResults},
      {"+++", {}, Verdict::kIdentified},
      {"+++", {1.0, 0.001}, Verdict::kLowDiscrimination},
      // One result against a 99 % test: A scores 0.990, its typicality is 1/99.
      {"++-", {}, Verdict::kLowDiscrimination},
      {"++-", {0.98, 0.001}, Verdict::kIdentified},
      {"++-", {0.98, 0.02}, Verdict::kAtypical},
      {"++-", {0.98, 0.0}, Verdict::kIdentified},
      // Atypical comes before the score, whatever it is.
      {"0+-", {0.5, 0.5}, Verdict::kAtypical},
  };
  for (const Case& c : cases) {
    const IsolateResults results = ResultsOf(c.results);
    const ScoreTable scores = scorer.Score(results);
    const double best_log = scorer.TypicalityLog(results, BestMatch(scores));
    EXPECT_EQ(VerdictText(DecideVerdict(results, scores, best_log, c.thresholds)),
              std::string(VerdictText(c.verdict)))
        << c.results << " accept " << c.thresholds.accept << " atypical " << c.thresholds.atypical;
  }
}

// Five results of 99 % tests: A's score is 1 in single precision, and an accept threshold of 1
// takes it.
TEST(VerdictTest, AScoreEqualToTheAcceptThresholdIdentifies) {
  const LoadedGroup sure =
      MakeGroup({"A", "B"}, NumberedTests(5),
                {{9.9f, 9.9f, 9.9f, 9.9f, 9.9f}, {0.1f, 0.1f, 0.1f, 0.1f, 0.1f}});
  const IsolateScorer sure_scorer(sure.database, Edition::kTalvorx2);
  const IsolateResults all_positive = ResultsOf("+++++");
  const ScoreTable sure_scores = sure_scorer.Score(all_positive);
  ASSERT_EQ(sure_scores.Row(1).score, 1.0f);
  const double sure_log = sure_scorer.TypicalityLog(all_positive, 1);
  EXPECT_EQ(DecideVerdict(all_positive, sure_scores, sure_log, {1.0, 0.001}), Verdict::kIdentified);
}

// One "+" where A is 25 % positive: its typicality is 2.5 / 7.5. A threshold whose logarithm is
// exactly that of the typicality is a double like any other, and --atypical takes it as its
// shortest digits: the typicality is not below it.
TEST(VerdictTest, ATypicalityEqualToTheAtypicalThresholdIsNotAtypical) {
  const LoadedGroup group = MakeGroup({"A", "B"}, NumberedTests(1), {{2.5f}, {0.5f}});
  const IsolateScorer scorer(group.database, Edition::kTalvorx2);
  const IsolateResults results = ResultsOf("+");
  const ScoreTable scores = scorer.Score(results);
  const double log = scorer.TypicalityLog(results, BestMatch(scores));
  double equal = std::exp(log);
  while (std::log(equal) < log) equal = std::nextafter(equal, 1.0);
  while (std::log(equal) > log) equal = std::nextafter(equal, 0.0);
  ASSERT_EQ(std::log(equal), log);
  const struct {
    double atypical;
    Verdict verdict;
  } cases[] = {
      {equal, Verdict::kLowDiscrimination},
      {equal * (1 + 1e-12), Verdict::kAtypical},
      {equal * (1 - 1e-12), Verdict::kLowDiscrimination},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(VerdictText(DecideVerdict(results, scores, log, {0.999, c.atypical})),
              std::string(VerdictText(c.verdict)))
        << "atypical " << c.atypical << " typicality " << std::exp(log);
  }
}

// 200 species, none reaching 0.010: the first (1 and 4 on the scale) and the last (2 and 2) tie
// exactly, as ln 1 + ln 4 and ln 2 + ln 2 are equal in single precision, the others score lower.
// The best match is the first of the two, whose typicality (0.074) is not below 0.07; the
// last's (0.0625) is.
TEST(VerdictTest, WithoutCandidatesATieGoesToTheFirstSpecies) {
  std::vector<std::string> names;
  std::vector<std::vector<float>> rows;
  for (int species = 1; species <= 200; ++species) {
    names.push_back(std::string("S").append(std::to_string(species)));
    rows.push_back(species == 1     ? std::vector<float>{1.0f, 4.0f}
                   : species == 200 ? std::vector<float>{2.0f, 2.0f}
                                    : std::vector<float>{1.0f, 3.0f});
  }
  const LoadedGroup group = MakeGroup(names, NumberedTests(2), rows);
  const IsolateScorer scorer(group.database, Edition::kTalvorx2);
  const IsolateResults results = ResultsOf("++");
  const ScoreTable scores = scorer.Score(results);
  ASSERT_EQ(scores.candidate_count, 0);
  ASSERT_EQ(scores.Row(1).score, scores.Row(200).score);
  ASSERT_GT(scores.Row(1).score, scores.Row(2).score);
  EXPECT_EQ(BestMatch(scores), 1);
  const double best_log = scorer.TypicalityLog(results, BestMatch(scores));
  EXPECT_EQ(DecideVerdict(results, scores, best_log, {0.999, 0.07}), Verdict::kLowDiscrimination);
}

// The best match's score: the first candidate's, or without candidates that of the species of
// the highest score, wherever it stands in the database (here the seventh of 200).
TEST(VerdictTest, TheBestMatchsScoreIsThatOfTheSpeciesTheVerdictRestsOn) {
  std::vector<std::string> names;
  std::vector<std::vector<float>> rows;
  for (int species = 1; species <= 200; ++species) {
    names.push_back(std::string("S").append(std::to_string(species)));
    rows.push_back(species == 7 ? std::vector<float>{1.0f, 4.0f} : std::vector<float>{1.0f, 3.0f});
  }
  const LoadedGroup many = MakeGroup(names, NumberedTests(2), rows);
  const ScoreTable none = IsolateScorer(many.database, Edition::kTalvorx2).Score(ResultsOf("++"));
  ASSERT_EQ(none.candidate_count, 0);
  ASSERT_EQ(BestMatch(none), 7);
  EXPECT_EQ(BestMatchScore(none), none.Row(7).score);
  EXPECT_GT(BestMatchScore(none), none.Row(1).score);

  const LoadedGroup two = MakeGroup({"A", "B"}, NumberedTests(2), {{1.0f, 3.0f}, {9.0f, 9.0f}});
  const ScoreTable ranked = IsolateScorer(two.database, Edition::kTalvorx2).Score(ResultsOf("++"));
  ASSERT_EQ(ranked.candidate_count, 2);
  ASSERT_EQ(BestMatch(ranked), 2);
  EXPECT_EQ(BestMatchScore(ranked), ranked.Row(1).score);
  EXPECT_GT(BestMatchScore(ranked), 0.96f);
  EXPECT_EQ(BestMatchScore(ScoreTable{}), 0.0f);
}

}  // namespace
}  // namespace talvorx
