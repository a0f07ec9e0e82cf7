#include "evaluate/evaluation.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "evaluate/drawn_isolates.h"
#include "evaluate/separating_tests.h"
#include "ident/score.h"
#include "tests/group_fixture.h"

namespace talvorx {
namespace {

// Five species, four tests. T1 splits {A, B} from {C, D, E} by 9.8, T2 {A, C} from {B, D, E}
// by 8.0; T3 (5.0 everywhere but 9.5 for D) separates no pair, and D and E differ only there;
// T4 is 9.0 for all, so that a "-" there makes any isolate less typical.
LoadedGroup SmallGroup() {
  return MakeGroup({"A", "B", "C", "D", "E"}, {"T1", "T2", "T3", "T4"},
                   {{9.9f, 9.0f, 5.0f, 9.0f},
                    {9.9f, 1.0f, 5.0f, 9.0f},
                    {0.1f, 9.0f, 5.0f, 9.0f},
                    {0.1f, 1.0f, 9.5f, 9.0f},
                    {0.1f, 1.0f, 5.0f, 9.0f}});
}

EvaluationSettings SmallSettings() {
  EvaluationSettings settings;
  settings.samples = 200;
  settings.seed = 7;
  return settings;
}

TEST(EvaluationTest, TestsBestFirstWithTheirSeparationAndPairs) {
  const Evaluation evaluation =
      Evaluate(SmallGroup().database, Edition::kTalvorx2, SmallSettings());
  // Over the 10 pairs: T1 differs with chance 0.9802 on the 6 pairs across its split and 0.0198
  // on the 4 within, (6 0.9802 + 4 0.0198) / 10 = 0.59604; T2 0.82 on 6 pairs and 0.18 on 4,
  // 0.564; T3 0.5 on every pair, T4 0.18. The values are single precision: 9.9 is 9.89999962.
  struct Expected {
    int test;
    double separation;
    int64_t pairs;
  };
  const Expected expected[] = {{1, 59.604, 6}, {2, 56.4, 6}, {3, 50.0, 0}, {4, 18.0, 0}};
  ASSERT_EQ(evaluation.tests.size(), std::size(expected));
  for (size_t k = 0; k < std::size(expected); ++k) {
    EXPECT_EQ(evaluation.tests[k].test, expected[k].test) << k;
    EXPECT_NEAR(evaluation.tests[k].separation, expected[k].separation, 1e-5) << k;
    EXPECT_EQ(evaluation.tests[k].pairs_separated, expected[k].pairs) << k;
  }
}

TEST(EvaluationTest, TheDiagnosticSetTakesTheMostNewPairsAndNamesThoseLeft) {
  const Evaluation evaluation =
      Evaluate(SmallGroup().database, Edition::kTalvorx2, SmallSettings());
  // T1 and T2 both separate 6 pairs: T1's higher separation value takes the first step; T2 then
  // adds A-B, C-D and C-E. T3 and T4 add none, and D-E stays together.
  ASSERT_EQ(evaluation.diagnostic_set.size(), 2u);
  EXPECT_EQ(evaluation.diagnostic_set[0].test, 1);
  EXPECT_EQ(evaluation.diagnostic_set[0].pairs_separated, 6);
  EXPECT_EQ(evaluation.diagnostic_set[1].test, 2);
  EXPECT_EQ(evaluation.diagnostic_set[1].pairs_separated, 9);
  ASSERT_EQ(evaluation.unseparated.size(), 1u);
  EXPECT_EQ(evaluation.unseparated[0].first, 4);
  EXPECT_EQ(evaluation.unseparated[0].second, 5);
}

TEST(EvaluationTest, EqualGainsGoToTheHigherSeparationThenToFileOrder) {
  // T2 and T3 hold the same values, T1 separates as much but differs less; T2 comes first.
  const LoadedGroup group =
      MakeGroup({"A", "B"}, {"T1", "T2", "T3"}, {{8.0f, 9.9f, 9.9f}, {1.0f, 0.1f, 0.1f}});
  const Evaluation evaluation = Evaluate(group.database, Edition::kTalvorx2, SmallSettings());
  ASSERT_EQ(evaluation.diagnostic_set.size(), 1u);
  EXPECT_EQ(evaluation.diagnostic_set[0].test, 2);
  EXPECT_EQ(evaluation.tests[0].test, 2);
  EXPECT_EQ(evaluation.tests[1].test, 3);
  EXPECT_EQ(evaluation.tests[2].test, 1);
}

TEST(EvaluationTest, EachTypicalIsolateWithItsRankAndTheSpeciesNextToIt) {
  const Evaluation evaluation =
      Evaluate(SmallGroup().database, Edition::kTalvorx2, SmallSettings());
  // The typical isolates leave T3 not done except for D (9.5: "+"), and have T4 "+", which
  // multiplies every likelihood by 0.9 and changes no score. A's "++" gives the
  // likelihoods .891, .099, .009, .001, .001; D's "--+" .0005, .0045, .0495, .84645, .4455; E's
  // "--" .001, .009, .099, .891, .891, where D and E tie and D, earlier, ranks first.
  struct Expected {
    int species;
    double score;
    int rank;
    int next;
    double next_score;
  };
  const Expected expected[] = {
      {1, .891 / 1.001, 1, 2, .099 / 1.001},
      {4, .84645 / 1.34645, 1, 5, .4455 / 1.34645},
      {5, .891 / 1.891, 2, 4, .891 / 1.891},
  };
  ASSERT_EQ(evaluation.species.size(), 5u);
  for (const Expected& want : expected) {
    const TypicalOutcome& outcome = evaluation.species[static_cast<size_t>(want.species - 1)];
    EXPECT_EQ(outcome.species, want.species);
    EXPECT_NEAR(outcome.typical_score, want.score, 1e-6) << want.species;
    EXPECT_EQ(outcome.rank, want.rank) << want.species;
    EXPECT_EQ(outcome.next_species, want.next) << want.species;
    EXPECT_NEAR(outcome.next_score, want.next_score, 1e-6) << want.species;
  }
}

TEST(EvaluationTest, AUnitDrawIsTheTop53BitsOfTheOutput) {
  EXPECT_EQ(UnitDraw(0), 0.0);
  EXPECT_EQ(UnitDraw(uint64_t{1} << 11), 0x1p-53);
  EXPECT_EQ(UnitDraw((uint64_t{1} << 11) - 1), 0.0);
  EXPECT_EQ(UnitDraw(~uint64_t{0}), 1.0 - 0x1p-53);
  EXPECT_EQ(UnitDraw(uint64_t{1} << 63), 0.5);
}

// What an isolate of the small group is called, worked out in double from the products of the
// chances: the verdict's species and whether it is identified or atypical.
struct Called {
  int best;
  bool identified;
  bool atypical;
};
Called CallIsolate(const std::array<bool, 4>& positive, const VerdictThresholds& thresholds) {
  const LoadedGroup group = SmallGroup();
  double likelihoods[5];
  double sum = 0.0;
  int best = 1;
  for (int i = 1; i <= 5; ++i) {
    double likelihood = 1.0;
    for (int j = 1; j <= 4; ++j) {
      const double p = double(group.database.probabilities.Get(i, j)) / 10.0;
      likelihood *= positive[static_cast<size_t>(j - 1)] ? p : 1.0 - p;
    }
    likelihoods[i - 1] = likelihood;
    sum += likelihood;
    if (likelihood > likelihoods[best - 1]) best = i;
  }
  double typicality = 1.0;
  for (int j = 1; j <= 4; ++j) {
    const double p = double(group.database.probabilities.Get(best, j)) / 10.0;
    typicality *= (positive[static_cast<size_t>(j - 1)] ? p : 1.0 - p) / std::max(p, 1.0 - p);
  }
  return Called{best, likelihoods[best - 1] / sum >= thresholds.accept,
                typicality < thresholds.atypical};
}

TEST(EvaluationTest, TheSelfTestCountsWhatEachDrawnIsolateIsCalled) {
  EvaluationSettings settings = SmallSettings();
  settings.thresholds.accept = 0.8;
  settings.thresholds.atypical = 0.2;
  const LoadedGroup group = SmallGroup();
  const SelfTest self_test = Evaluate(group.database, Edition::kTalvorx2, settings).self_test;
  // The same draws made here, species after species, isolate after isolate, test after test.
  std::mt19937_64 generator(settings.seed);
  double share_sum = 0.0;
  SelfTestCounts all;
  ASSERT_EQ(self_test.species.size(), 5u);
  for (int i = 1; i <= 5; ++i) {
    SelfTestCounts want;
    for (int n = 0; n < settings.samples; ++n) {
      std::array<bool, 4> positive;
      for (int j = 1; j <= 4; ++j) {
        const double u = double(generator() >> 11) / 9007199254740992.0;
        positive[static_cast<size_t>(j - 1)] =
            u < double(group.database.probabilities.Get(i, j)) / 10.0;
      }
      const Called called = CallIsolate(positive, settings.thresholds);
      const bool itself = called.best == i;
      if (called.atypical) {
        ++want.atypical;
      } else if (called.identified) {
        ++(itself ? want.identified : want.identified_as_other);
      } else {
        ++(itself ? want.low_discrimination_first : want.low_discrimination_other_first);
      }
    }
    const SelfTestCounts& got = self_test.species[static_cast<size_t>(i - 1)];
    EXPECT_EQ(got.species, i);
    EXPECT_EQ(got.identified, want.identified) << i;
    EXPECT_EQ(got.identified_as_other, want.identified_as_other) << i;
    EXPECT_EQ(got.low_discrimination_first, want.low_discrimination_first) << i;
    EXPECT_EQ(got.low_discrimination_other_first, want.low_discrimination_other_first) << i;
    EXPECT_EQ(got.atypical, want.atypical) << i;
    share_sum += double(want.identified) / double(settings.samples);
    EXPECT_EQ(want.identified + want.identified_as_other + want.low_discrimination_first +
                  want.low_discrimination_other_first + want.atypical,
              settings.samples);
    all.identified += want.identified;
    all.identified_as_other += want.identified_as_other;
    all.low_discrimination_first += want.low_discrimination_first;
    all.low_discrimination_other_first += want.low_discrimination_other_first;
    all.atypical += want.atypical;
  }
  // The fixture reaches every count.
  EXPECT_GT(all.identified, 0);
  EXPECT_GT(all.identified_as_other, 0);
  EXPECT_GT(all.low_discrimination_first, 0);
  EXPECT_GT(all.low_discrimination_other_first, 0);
  EXPECT_GT(all.atypical, 0);
  EXPECT_DOUBLE_EQ(self_test.identified_share, share_sum / 5.0);
  EXPECT_EQ(self_test.samples, 200);
  EXPECT_EQ(self_test.seed, 7u);
}

TEST(EvaluationTest, TheLowestSharesComeFirstTiesInFileOrder) {
  EvaluationSettings settings = SmallSettings();
  const SelfTest self_test =
      Evaluate(SmallGroup().database, Edition::kTalvorx2, settings).self_test;
  ASSERT_EQ(self_test.lowest.size(), 5u);
  for (size_t k = 1; k < self_test.lowest.size(); ++k) {
    const SelfTestCounts& before =
        self_test.species[static_cast<size_t>(self_test.lowest[k - 1] - 1)];
    const SelfTestCounts& after = self_test.species[static_cast<size_t>(self_test.lowest[k] - 1)];
    EXPECT_TRUE(
        before.identified < after.identified ||
        (before.identified == after.identified && self_test.lowest[k - 1] < self_test.lowest[k]))
        << k;
  }
}

TEST(EvaluationTest, TheFiguresAreTheSameOnAnyNumberOfThreads) {
  const LoadedGroup group = SmallGroup();
  EvaluationSettings settings = SmallSettings();
  settings.samples = 501;
  const SelfTest one = Evaluate(group.database, Edition::kTalvorx2, settings).self_test;
  for (const int jobs : {2, 3, 8}) {
    settings.jobs = jobs;
    const SelfTest many = Evaluate(group.database, Edition::kTalvorx2, settings).self_test;
    for (size_t i = 0; i < one.species.size(); ++i) {
      EXPECT_EQ(many.species[i].identified, one.species[i].identified) << jobs;
      EXPECT_EQ(many.species[i].low_discrimination_first, one.species[i].low_discrimination_first)
          << jobs;
      EXPECT_EQ(many.species[i].atypical, one.species[i].atypical) << jobs;
    }
    EXPECT_EQ(many.identified_share, one.identified_share) << jobs;
  }
}

TEST(EvaluationTest, ADatabaseOfOneSpeciesHasNoPairs) {
  const LoadedGroup group = MakeGroup({"Only"}, {"T1", "T2"}, {{9.0f, 1.0f}});
  EvaluationSettings settings = SmallSettings();
  settings.samples = 10;
  const Evaluation evaluation = Evaluate(group.database, Edition::kTalvorx2, settings);
  ASSERT_EQ(evaluation.tests.size(), 2u);
  EXPECT_EQ(evaluation.tests[0].separation, 0.0);
  EXPECT_EQ(evaluation.tests[0].pairs_separated, 0);
  EXPECT_TRUE(evaluation.diagnostic_set.empty());
  EXPECT_TRUE(evaluation.unseparated.empty());
  ASSERT_EQ(evaluation.species.size(), 1u);
  EXPECT_EQ(evaluation.species[0].rank, 1);
  EXPECT_EQ(evaluation.species[0].typical_score, 1.0f);
  EXPECT_EQ(evaluation.species[0].next_species, 0);
  // Every isolate is the one species': identified, or atypical when it is far from its row.
  const SelfTestCounts& counts = evaluation.self_test.species[0];
  EXPECT_EQ(counts.identified + counts.atypical, 10);
  EXPECT_EQ(counts.identified_as_other + counts.low_discrimination_first +
                counts.low_discrimination_other_first,
            0);
}

TEST(EvaluationTest, ChancesAreHeldWithinATenthOfAPercentOfTheEnds) {
  EXPECT_EQ(PositiveChance(0.0f), 0.001);
  EXPECT_EQ(PositiveChance(10.0f), 0.999);
  EXPECT_DOUBLE_EQ(PositiveChance(9.5f), 0.95);
  EXPECT_EQ(PositiveChance(0.01f), 0.001);
}

}  // namespace
}  // namespace talvorx
