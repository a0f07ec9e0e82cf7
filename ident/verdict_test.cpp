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

TEST(VerdictTest, TypicalityIsWrittenShortestAndNeverAsAWrongZero) {
  EXPECT_EQ(TypicalityText(0.0), "1");
  // The shortest digits that read back to the double.
  for (const double log : {-0.5, -4.6, -23.0, -700.0}) {
    const std::string text = TypicalityText(log);
    EXPECT_EQ(std::strtod(text.c_str(), nullptr), std::exp(log)) << text;
    EXPECT_LE(text.size(), 24u) << text;
  }
  // Beyond the doubles: from the logarithm, never 0.
  EXPECT_EQ(TypicalityText(-900.0 * std::log(10.0) + std::log(3.4)), "3.4e-900");
  EXPECT_EQ(TypicalityText(-5000.0 * std::log(10.0) + std::log(9.99)), "1.0e-4999");
}

}  // namespace
}  // namespace talvorx
