/*
 * Checks the ranking of the tests still to do, first on the catalogue's row 1 and then on
 * two-species groups small enough to work out by hand. PlainNextTests starts from the scorer's log
 * scores and derives each open test's gain and outcomes directly, and the first test holds the
 * ranker's list against it entry by entry. The second test instead rescores the isolate with each
 * possible result filled in and expects identical species and scores. The last two cover ties,
 * tests of no gain, the list's limit and prior weights.
 */
#include "ident/next_tests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "db/loader.h"
#include "ident/verdict.h"
#include "tests/group_fixture.h"

namespace talvorx {
namespace {

// Catalogue row 1, 42 species over 18 tests, from the source tree.
const GroupDatabase& RowOne() {
  // Loaded on first use and kept for the rest of the run, so the files are read once for every
  // test that asks.
  static const GroupDatabase database = [] {
    const std::string data = std::string(TALVORX_SOURCE_DIR) + "/data/";
    GroupDatabase loaded;
    const auto fault = LoadGroupDatabase(
        NamedDatabaseFiles(data + "CLNORG.dat", data + "CLNTES.dat", data + "CLNDAT.dat"), 42, 18,
        std::string(kPadBlankCount, ' '), &loaded);
    // An EXPECT, since an ASSERT returns without a value and cannot stand in a lambda that returns
    // the database.
    EXPECT_FALSE(fault) << fault->message;
    return loaded;
  }();
  return database;
}

// What the ranker should find, worked out the long way from the scores' logarithms (the
// scorer's single-precision sums, which the test holds against sums in double): the entropies
// over the updated shares themselves.
struct PlainNextTest {
  // Test and species numbers count from 1, so 0 means not set.
  int test = 0;
  double gain = 0.0;
  // The chance of "+" over all species, each weighted by its share.
  double q = 0.0;
  int best_if_positive = 0;
  double share_if_positive = 0.0;
  int best_if_negative = 0;
  double share_if_negative = 0.0;
};

// Entropy in bits: two equal shares give 1. A zero share adds nothing and is skipped, because 0
// times log2(0) would be not a number.
double Entropy(const std::vector<double>& shares) {
  double entropy = 0.0;
  for (const double share : shares) {
    if (share > 0.0) entropy -= share * std::log2(share);
  }
  return entropy;
}

// Fits only a scorer without a prior, since the check sums below add no weights.
std::vector<PlainNextTest> PlainNextTests(const GroupDatabase& database,
                                          const IsolateScorer& scorer,
                                          const IsolateResults& results) {
  const int species = database.species_count;
  const std::vector<float> scorer_logs = scorer.LogScores(results);
  std::vector<double> logs(scorer_logs.begin(), scorer_logs.end());
  for (int i = 1; i <= species; ++i) {
    double log = 0.0;
    for (int j = 1; j <= database.test_count; ++j) {
      const double p = database.probabilities.Get(i, j);
      if (results.Of(j) == Result::kPositive) log += std::log(p);
      // Values run from 0 to 10, so the complement is 10 - p, not 1 - p.
      if (results.Of(j) == Result::kNegative) log += std::log(10.0 - p);
    }
    // The scorer rounds to single precision after each addition, hence the loose tolerance.
    EXPECT_NEAR(logs[i - 1], log, 1e-4) << i;
  }
  const double largest = *std::max_element(logs.begin(), logs.end());
  std::vector<double> shares;
  double sum = 0.0;
  // Taking off the largest log makes the largest term 1, so the sum cannot vanish however low the
  // scores are. The common factor cancels in the quotient: logs of 5 and 5 - ln 3 give terms 1 and
  // 1/3, shares 0.75 and 0.25.
  for (const double log : logs) sum += std::exp(log - largest);
  for (const double log : logs) shares.push_back(std::exp(log - largest) / sum);
  std::vector<PlainNextTest> tests;
  for (int j = 1; j <= database.test_count; ++j) {
    if (results.Of(j) != Result::kNotDone) continue;
    PlainNextTest plain{.test = j};
    for (int i = 1; i <= species; ++i) {
      // The limits keep q strictly between 0 and 1, so neither division below is by zero.
      const double p = std::clamp(database.probabilities.Get(i, j) / 10.0, 0.001, 0.999);
      plain.q += shares[i - 1] * p;
    }
    std::vector<double> positive;
    std::vector<double> negative;
    for (int i = 1; i <= species; ++i) {
      const double p = std::clamp(database.probabilities.Get(i, j) / 10.0, 0.001, 0.999);
      // Bayes' rule: with shares of 0.5 each and chances 0.9 and 0.1, q is 0.5 and a "+" moves the
      // shares to 0.9 and 0.1.
      positive.push_back(shares[i - 1] * p / plain.q);
      negative.push_back(shares[i - 1] * (1 - p) / (1 - plain.q));
    }
    // The entropy now less the entropy expected afterwards, each outcome weighted by its chance.
    plain.gain = Entropy(shares) - plain.q * Entropy(positive) - (1 - plain.q) * Entropy(negative);
    // The first of equal shares is taken, so a tie goes to the lower species number.
    const auto best_positive = std::max_element(positive.begin(), positive.end());
    const auto best_negative = std::max_element(negative.begin(), negative.end());
    plain.best_if_positive = static_cast<int>(best_positive - positive.begin()) + 1;
    plain.share_if_positive = *best_positive;
    plain.best_if_negative = static_cast<int>(best_negative - negative.begin()) + 1;
    plain.share_if_negative = *best_negative;
    tests.push_back(plain);
  }
  // Tests were added in ascending order, and a stable sort keeps that order among equal gains.
  std::stable_sort(tests.begin(), tests.end(),
                   [](const PlainNextTest& a, const PlainNextTest& b) { return a.gain > b.gain; });
  return tests;
}

TEST(NextTests, AgreeWithTheEntropiesWorkedOutTheLongWay) {
  const IsolateScorer scorer(RowOne(), Edition::kTalvorx2);
  const NextTestRanker ranker(RowOne());
  // One test not done (Citrate, the tenth); then half of them; then none done at all.
  for (const char* codes : {"++-----+-0+---++-+", "+0-0+0-0+0-0+0-0+0", "000000000000000000"}) {
    SCOPED_TRACE(codes);
    const IsolateResults results = ResultsOf(codes);
    const std::vector<PlainNextTest> expected = PlainNextTests(RowOne(), scorer, results);
    // The limit of 50 exceeds the 18 tests, so it cuts nothing off.
    const std::vector<NextTest> ranked = ranker.Rank(scorer, results, 50);
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(ranked.size(), expected.size());
    for (size_t k = 0; k < ranked.size(); ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(ranked[k].test, expected[k].test);
      EXPECT_NEAR(ranked[k].gain_bits, expected[k].gain, 1e-12);
      EXPECT_NEAR(ranked[k].p_positive, expected[k].q, 1e-14);
      EXPECT_EQ(ranked[k].if_positive.species, expected[k].best_if_positive);
      // Looser than the gain, because an outcome's score is a single-precision one.
      EXPECT_NEAR(ranked[k].if_positive.score, expected[k].share_if_positive, 1e-5);
      EXPECT_EQ(ranked[k].if_negative.species, expected[k].best_if_negative);
      EXPECT_NEAR(ranked[k].if_negative.score, expected[k].share_if_negative, 1e-5);
    }
  }
}

TEST(NextTests, AnOutcomeIsTheScorersOwnScoreWithThatResult) {
  // Without a prior and with one (species 5 weighed up, species 7 out), on the fastest path this
  // processor runs and on the baseline.
  std::vector<double> log_weights(42, std::log(0.5));
  // Index 4 is species 5: log weight 0 is a weight of 1 against 0.5 for the others. Minus infinity
  // is a weight of 0.
  log_weights[4] = 0.0;
  log_weights[6] = -INFINITY;
  for (const IsolateScorer& scorer :
       {IsolateScorer(RowOne(), Edition::kTalvorx2),
        IsolateScorer(RowOne(), Edition::kTalvorx2, log_weights),
        IsolateScorer(RowOne(), Edition::kTalvorx2, {}, ScoringPath::kBaseline),
        IsolateScorer(RowOne(), Edition::kTalvorx2, log_weights, ScoringPath::kBaseline)}) {
    for (const char* codes : {"+0-0+0-0+0-0+0-0+0", "000000000000000000", "0+-----+-0+---++-0"}) {
      SCOPED_TRACE(codes);
      IsolateResults results = ResultsOf(codes);
      const std::vector<NextTest> ranked = NextTestRanker(RowOne()).Rank(scorer, results, 50);
      // Keeps the loop below from passing on an empty list.
      ASSERT_GE(ranked.size(), 2u);
      for (const NextTest& next : ranked) {
        for (const Result result : {Result::kPositive, Result::kNegative}) {
          IsolateResults with = results;
          with.results[static_cast<size_t>(next.test) - 1] = result;
          // The added result is summed at its own place in test order. Single-precision sums
          // depend on that order, so adding it last could change the final bits.
          const ScoreTable scores = scorer.Score(with);
          const ScoredOutcome& outcome =
              result == Result::kPositive ? next.if_positive : next.if_negative;
          EXPECT_EQ(outcome.species, BestMatch(scores));
          // The very bits of the stored score.
          EXPECT_EQ(outcome.score, BestMatchScore(scores));
        }
      }
    }
  }
}

TEST(NextTests, ATestThatTellsNothingIsLeftOutAndTiesGoToTheEarlierTest) {
  // T1 and T3 split the two species alike; T2 is the same for both, gain 0.
  const LoadedGroup group =
      MakeGroup({"A", "B"}, NumberedTests(4), {{9.0f, 5.0f, 1.0f, 9.0f}, {1.0f, 5.0f, 9.0f, 9.0f}});
  const IsolateScorer scorer(group.database, Edition::kTalvorx2);
  // T4 is done, but its value is 9 for both species, so the shares stay equal.
  const std::vector<NextTest> ranked =
      NextTestRanker(group.database).Rank(scorer, ResultsOf("000+"), 5);
  // Three tests are open and the limit is 5, so T2 is missing for its zero gain, not for want of
  // room.
  ASSERT_EQ(ranked.size(), 2u);
  EXPECT_EQ(ranked[0].test, 1);
  EXPECT_EQ(ranked[1].test, 3);
  // Exact equality, as a difference in the last bit would make this no tie.
  EXPECT_EQ(ranked[0].gain_bits, ranked[1].gain_bits);
  // Two species alike before: one bit less the entropy of each outcome (0.9 against 0.1).
  const double outcome_entropy = -(0.9 * std::log2(0.9) + 0.1 * std::log2(0.1));
  // The outcome entropy is about 0.469, so the gain is about 0.531 bits.
  EXPECT_NEAR(ranked[0].gain_bits, 1.0 - outcome_entropy, 1e-12);
  EXPECT_EQ(ranked[0].if_positive.species, 1);
  EXPECT_EQ(ranked[0].if_negative.species, 2);
  EXPECT_EQ(NextTestRanker(group.database).Rank(scorer, ResultsOf("000+"), 1).size(), 1u);
}

TEST(NextTests, ThePriorsWeightsEnterTheShares) {
  // Species B three times as common: the chance of "+" on T1 falls from 0.5 to 0.3.
  const LoadedGroup group = MakeGroup({"A", "B"}, NumberedTests(2), {{9.0f, 5.0f}, {1.0f, 5.0f}});
  const IsolateScorer plain(group.database, Edition::kTalvorx2);
  // Only the ratio of the weights counts: 1/3 to 1 gives shares of 0.25 and 0.75.
  const IsolateScorer weighed(group.database, Edition::kTalvorx2, {std::log(1.0 / 3.0), 0.0});
  const NextTestRanker ranker(group.database);
  // T2 has the same value for both species and gains nothing, so the first entry is T1.
  EXPECT_NEAR(ranker.Rank(plain, ResultsOf("00"), 1).at(0).p_positive, 0.5, 1e-7);
  EXPECT_NEAR(ranker.Rank(weighed, ResultsOf("00"), 1).at(0).p_positive, 0.25 * 0.9 + 0.75 * 0.1,
              1e-7);
}

}  // namespace
}  // namespace talvorx
