/*
 * Checks the logarithms of the weights by themselves, then their effect when a scorer takes them
 * as its prior. Values that must not change at all are compared by bit pattern, which tells 0.0
 * from -0.0 where == does not; shares worked out anew in double are compared within a tolerance.
 * The scorer tests use the same group of three species and set a weighed scorer against a plain
 * one, whose log scores also yield the expected shares.
 */
#include "ident/log_weights.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <vector>

#include "ident/score.h"
#include "tests/group_fixture.h"

namespace talvorx {
namespace {

TEST(LogWeights, AreEachWeightsShareOfTheLargest) {
  // The largest is 8, so the quotients are 0.25, 1, 0 and 1, and their logarithms ln 0.25, 0,
  // minus infinity and 0.
  const std::vector<double> logs = LogWeights({2.0, 8.0, 0.0, 8.0});
  ASSERT_EQ(logs.size(), 4u);
  EXPECT_DOUBLE_EQ(logs[0], std::log(0.25));
  EXPECT_EQ(std::bit_cast<uint64_t>(logs[1]), std::bit_cast<uint64_t>(0.0));
  EXPECT_EQ(logs[2], -std::numeric_limits<double>::infinity());
  EXPECT_EQ(std::bit_cast<uint64_t>(logs[3]), std::bit_cast<uint64_t>(0.0));
  // Equal weights, however large or small, add nothing.
  for (const double weight : {1e-300, 0.37, 5.0, 1e300}) {
    // A weight over itself is exactly 1 even at 1e-300 or 1e300, and the logarithm of 1 is exactly
    // +0.
    for (const double log : LogWeights({weight, weight, weight})) {
      EXPECT_EQ(std::bit_cast<uint64_t>(log), std::bit_cast<uint64_t>(0.0)) << weight;
    }
  }
}

// Every column of two score tables, bit for bit.
void ExpectSameBits(const ScoreTable& a, const ScoreTable& b) {
  // Stops this helper before the loop could index past the shorter table; the calling test still
  // goes on.
  ASSERT_EQ(a.rows.size(), b.rows.size());
  EXPECT_EQ(a.candidate_count, b.candidate_count);
  EXPECT_EQ(std::bit_cast<uint32_t>(a.score_sum), std::bit_cast<uint32_t>(b.score_sum));
  EXPECT_EQ(std::bit_cast<uint32_t>(a.perfect_sum), std::bit_cast<uint32_t>(b.perfect_sum));
  for (size_t k = 0; k < a.rows.size(); ++k) {
    EXPECT_EQ(std::bit_cast<uint32_t>(a.rows[k].score), std::bit_cast<uint32_t>(b.rows[k].score));
    EXPECT_EQ(a.rows[k].species, b.rows[k].species);
    EXPECT_EQ(std::bit_cast<uint32_t>(a.rows[k].perfect),
              std::bit_cast<uint32_t>(b.rows[k].perfect));
  }
}

// Each candidate of scores holds w_j L_j / (sum of w_i L_i), L from the plain scorer's logarithms.
void ExpectWeighedShares(const IsolateScorer& plain, const std::vector<double>& weights,
                         const IsolateResults& results, const ScoreTable& scores) {
  const std::vector<float> logs = plain.LogScores(results);
  std::vector<double> shares;
  double sum = 0.0;
  for (size_t i = 0; i < logs.size(); ++i) {
    shares.push_back(weights[i] * std::exp(double(logs[i])));
    // The sum runs over all species, candidates or not, so a candidate's share is of the whole
    // group.
    sum += shares.back();
  }
  for (int k = 1; k <= scores.candidate_count; ++k) {
    // A row holds its species as a float counted from 1, while weights and shares are indexed from
    // 0.
    const size_t species = static_cast<size_t>(scores.Row(k).species) - 1;
    EXPECT_NEAR(scores.Row(k).score, shares[species] / sum, 1e-6) << species;
  }
}

LoadedGroup ThreeSpecies() {
  return MakeGroup({"A", "B", "C"}, NumberedTests(3),
                   {{9.0f, 8.0f, 1.0f}, {8.5f, 7.0f, 2.0f}, {1.0f, 2.0f, 9.0f}});
}

TEST(PriorScore, EqualWeightsChangeNoBit) {
  const LoadedGroup group = ThreeSpecies();
  for (const Edition edition : {Edition::kTalvorx2, Edition::kTalvorx}) {
    const IsolateScorer plain(group.database, edition);
    const IsolateScorer equal(group.database, edition, LogWeights({3.0, 3.0, 3.0}));
    // With "000" no test is done, so a prior that was not quite neutral would have no results to
    // hide behind.
    for (const char* codes : {"++-", "+0-", "000", "--+"}) {
      SCOPED_TRACE(codes);
      ExpectSameBits(plain.Score(ResultsOf(codes)), equal.Score(ResultsOf(codes)));
    }
  }
}

TEST(PriorScore, WeightsChangeTheBestMatchButNotThePerfectScore) {
  const LoadedGroup group = ThreeSpecies();
  const IsolateScorer plain(group.database, Edition::kTalvorx2);
  // A and C get ln(1/20), about -3.0, and B gets 0: enough to lift B over A, which leads on "++-"
  // without a prior.
  const IsolateScorer weighed(group.database, Edition::kTalvorx2, LogWeights({1.0, 20.0, 1.0}));
  const ScoreTable before = plain.Score(ResultsOf("++-"));
  const ScoreTable after = weighed.Score(ResultsOf("++-"));
  EXPECT_EQ(before.Row(1).species, 1.0f);
  EXPECT_EQ(after.Row(1).species, 2.0f);
  ExpectWeighedShares(plain, {1.0, 20.0, 1.0}, ResultsOf("++-"), after);
  EXPECT_EQ(std::bit_cast<uint32_t>(after.perfect_sum),
            std::bit_cast<uint32_t>(before.perfect_sum));
  for (int species = 1; species <= 3; ++species) {
    EXPECT_EQ(PerfectShare(after, species), PerfectShare(before, species));
  }
}

TEST(PriorScore, AWeightOfZeroScoresZero) {
  const LoadedGroup group = ThreeSpecies();
  // A alone would win outright; with weight 0 it is no candidate and B, C share the scores.
  const IsolateScorer weighed(group.database, Edition::kTalvorx2, LogWeights({0.0, 1.0, 1.0}));
  const ScoreTable scores = weighed.Score(ResultsOf("++-"));
  // Without at least one candidate the loop below and the one in ExpectWeighedShares would pass
  // without checking anything.
  ASSERT_GE(scores.candidate_count, 1);
  for (int k = 1; k <= scores.candidate_count; ++k) EXPECT_NE(scores.Row(k).species, 1.0f);
  ExpectWeighedShares(IsolateScorer(group.database, Edition::kTalvorx2), {0.0, 1.0, 1.0},
                      ResultsOf("++-"), scores);
  EXPECT_EQ(weighed.LogScores(ResultsOf("++-"))[0], -std::numeric_limits<float>::infinity());
}

}  // namespace
}  // namespace talvorx
