#include "ident/score.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "ident/single_exp.h"
#include "tests/group_fixture.h"
#include "text/number_text.h"

namespace talvorx {
namespace {

// The default edition is the one that fills the perfect column. Tests that expect that column to
// be 0 must pass the other edition themselves.
ScoreTable Score(const LoadedGroup& group, Edition edition = Edition::kTalvorx2) {
  return ScoreGroup(group, edition);
}

// Species one has likelihood 9 x (10 - 1) = 81 for "+-" and species two 5 x (10 - 5) = 25. Their
// logarithms, 4.39 and 3.22, already lie inside the window, so nothing is shifted and the
// exponentials add up to 106; the normalised scores are 0.764 and 0.236.
LoadedGroup WorkedExample() {
  return MakeGroup({"SPECIES ONE", "SPECIES TWO"}, {"GLU", "LAC"}, {{9, 1}, {5, 5}}, "+-");
}

// A fixed pseudo-random group with a mix of results, the same on every run.
LoadedGroup MixedGroup(int species, int tests) {
  // The values run from 0.01 to about 9.92, so none reaches 0 or 10, where a logarithm would have
  // to be taken from a bound value instead.
  std::vector<std::string> names;
  std::vector<std::vector<float>> p(species, std::vector<float>(tests));
  unsigned state = 12345;
  // The comma makes the lambda store the new state and return a number from 0 to 999 taken from
  // its upper bits. The arithmetic is unsigned, so overflow wraps around by definition and the
  // sequence is repeatable.
  auto next = [&state] { return state = state * 1103515245u + 12345u, (state >> 16) % 1000; };
  for (int i = 0; i < species; ++i) {
    names.push_back(std::string("SPECIES ").append(std::to_string(i + 1)));
    for (int j = 0; j < tests; ++j) p[i][j] = 0.01f + static_cast<float>(next()) / 100.8f;
  }
  std::string results;
  // The results continue the sequence that the values used, so changing either dimension of the
  // group also changes its results.
  for (int j = 0; j < tests; ++j) results += "+-0"[next() % 3];
  return MakeGroup(names, NumberedTests(tests), p, results);
}

TEST(ScoreTest, WorkedExampleRanksTheLikelierSpeciesFirst) {
  const ScoreTable table = Score(WorkedExample());
  // The sum of the exponentials the scores were normalised by.
  EXPECT_NEAR(table.score_sum, 106.0f, 1e-4);

  ASSERT_EQ(table.candidate_count, 2);
  EXPECT_EQ(table.Row(1).species, 1.0f);
  EXPECT_NEAR(table.Row(1).score, 81.0 / 106.0, 1e-6);
  EXPECT_EQ(table.Row(2).species, 2.0f);
  EXPECT_NEAR(table.Row(2).score, 25.0 / 106.0, 1e-6);
  // The observed results are each species' most probable ones.
  EXPECT_EQ(table.Row(1).perfect, 1.0f);
  EXPECT_EQ(table.Row(2).perfect, 1.0f);
  // Exact equality holds here because columns 1 and 3 add the same logarithms in the same order:
  // their difference is exactly 0 and its exponential exactly 1, once for each species.
  EXPECT_EQ(table.perfect_sum, 2.0f);
}

// With no test done every log score is 0 and every exponential 1, so each species gets 1/S. That
// is selected for 3 and for 100 species, but 1/101 is about 0.0099, below the threshold, and
// leaves no candidate at all.
TEST(ScoreTest, AllNotDoneGivesEverySpeciesOneOverS) {
  for (int species : {3, 100, 101}) {
    std::vector<std::string> names;
    for (int i = 1; i <= species; ++i) names.push_back(std::string("S").append(std::to_string(i)));
    const LoadedGroup group =
        MakeGroup(names, {"A", "B"}, std::vector<std::vector<float>>(species, {2.0f, 8.0f}), "00");
    const ScoreTable table = Score(group);
    if (species > 100) {
      EXPECT_EQ(table.candidate_count, 0) << species;
      continue;
    }
    // 1/100 is exactly the threshold: all 100 are selected, in database order.
    ASSERT_EQ(table.candidate_count, species);
    for (int k = 1; k <= species; ++k) {
      EXPECT_EQ(table.Row(k).species, static_cast<float>(k));
      EXPECT_EQ(table.Row(k).score, static_cast<float>(1.0 / species));
    }
  }
}

// The first row holds the nearest float below 0.01 and must be left out, while 0.01f itself is
// taken. Selection then copies rows 2 and 3 up over rows 1 and 2, which is why the species numbers
// are read from the top.
TEST(ScoreTest, ThresholdIsTheSinglePrecisionHundredth) {
  ScoreTable table;
  table.rows = {{std::nextafter(0.01f, 0.0f), 1, 0}, {0.01f, 2, 0}, {0.5f, 3, 0}};
  SelectCandidates(&table);
  ASSERT_EQ(table.candidate_count, 2);
  EXPECT_EQ(table.Row(1).species, 2.0f);
  EXPECT_EQ(table.Row(2).species, 3.0f);
}

// The report and the check write the threshold as every score is pictured.
TEST(ScoreTest, TheThresholdIsWrittenAsItsScorePicture) {
  EXPECT_EQ(kCandidateThreshold, 0.01f);
  EXPECT_EQ(ScorePicture(kCandidateThreshold), kCandidateThresholdText);
}

// The scores are 0.3, 0.3 and 0.4. Row 1 is compared with row 2 and stays, then is exchanged with
// row 3, which gives C, B, A; the tie between B and A is then left alone. A stable sort would give
// C, A, B, so replacing the exchange sort would change the reported order of ties.
TEST(ScoreTest, EqualScoresAreNeverExchanged) {
  const LoadedGroup group = MakeGroup({"A", "B", "C"}, {"T"}, {{3}, {3}, {4}}, "+");
  const ScoreTable table = Score(group);
  ASSERT_EQ(table.candidate_count, 3);
  EXPECT_EQ(table.Row(1).species, 3.0f);
  EXPECT_EQ(table.Row(2).species, 2.0f);
  EXPECT_EQ(table.Row(3).species, 1.0f);
  EXPECT_EQ(table.Row(2).score, table.Row(3).score);
}

// The last case shows how the scan order matters. In {10, -80.5, 85} the first row outside is
// -80.5, so all move up to {14, -76.5, 89}. Now 89 asks for the opposite move, so the scores go
// down until the highest fits: 89, 85, 81, 77, three moves that leave {2, -88.5, 77}.
TEST(ScoreTest, ShiftIntoWindow) {
  struct Case {
    std::vector<float> before;
    std::vector<float> after;
  };
  const Case cases[] = {
      {{80, -80}, {80, -80}},                                // both bounds belong to the window
      {{80.5f, -76}, {76.5f, -80}},                          // one step down
      {{81.5f, 0}, {77.5f, -4}},    {{10, -81}, {14, -77}},  // one step up
      {{84, -74}, {80, -78}},                                // 158 apart, yet a multiple of 4 fits
      {{82, -77}, {78, -81}},                                // 159 apart and none fits
      {{100, -100}, {80, -120}},                             // more than 160 apart
      {{-100, 100}, {-120, 80}},    {{10, -80.5f, 85}, {2, -88.5f, 77}},
  };
  for (const Case& c : cases) {
    ScoreTable table;
    for (float score : c.before) table.rows.push_back({score, 0, 0});
    ShiftIntoWindow(&table);
    for (size_t i = 0; i < c.after.size(); ++i) {
      EXPECT_EQ(table.rows[i].score, c.after[i]) << "case " << c.before[0] << " row " << i;
    }
  }
}

// The window's rules taken literally, a step of 4 at a time with every score rounded to single
// precision at each step, the highest found anew after each.
std::vector<float> WindowStepByStep(std::vector<float> scores) {
  // Several steps must not be merged into one larger move: each step rounds, and a single move of
  // their total can round to a different float.
  auto move = [&](double amount) {
    for (float& score : scores) score = static_cast<float>(double(score) + amount);
  };
  // The maximum is dereferenced without a check, so the vector must hold at least one score; the
  // caller's sizes start at 1.
  auto highest = [&] { return *std::max_element(scores.begin(), scores.end()); };
  int previous = 0;
  for (;;) {
    int outside = 0;
    for (const float score : scores) {
      if (score > 80.0f || score < -80.0f) {
        outside = score > 80.0f ? 1 : -1;
        break;
      }
    }
    if (outside == 0) break;
    // A change of direction means that no shift fits every score. Without this exit the loop would
    // move up and down by 4 for ever. Only the upper bound is enforced from here on, so low scores
    // may end below -80.
    if (previous != 0 && outside != previous) {
      while (highest() > 80.0f) move(-4.0);
      break;
    }
    move(outside > 0 ? -4.0 : 4.0);
    previous = outside;
  }
  // The highest score is at most 80 here, so this loop moves something only when ln(S) exceeds 8,
  // that is from 2981 species. With the 37 scores at most that the test passes, 80 + 3.61 stays
  // under 88.
  const double log_species = std::log(static_cast<double>(scores.size()));
  while (double(highest()) + log_species > 88.0) move(-4.0);
  return scores;
}

// The scorer finds the highest score once and then lowers that number along with the rows, while
// the reference searches again after each move. Exact equality over 200 rounds of 1 to 37 scores
// shows that the shortcut loses nothing, even where the scores are up to 3400 apart and rounding
// differs from row to row.
TEST(ScoreTest, FarApartScoresMoveAsTheRulesMoveThemStepByStep) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> spread(-3000.0f, 400.0f);
  for (int round = 0; round < 200; ++round) {
    std::vector<float> scores(1 + round % 37);
    for (float& score : scores) score = spread(random);
    ScoreTable table;
    for (const float score : scores) table.rows.push_back({score, 0, 0});
    ShiftIntoWindow(&table);
    const std::vector<float> expected = WindowStepByStep(scores);
    for (size_t i = 0; i < scores.size(); ++i) {
      ASSERT_EQ(table.rows[i].score, expected[i]) << "round " << round << " row " << i;
    }
  }
}

// The first log score, 184.13, takes 27 moves of -4 to reach 76.13. The second is then near -476,
// asks for the opposite direction and is left there; its exponential is 0 in single precision, so
// the first species gets exactly 1. Its perfect logarithm is 76.13 - 184.13 = -108, which also
// vanishes in single precision, so the perfect column has to be taken relative to the largest
// value.
TEST(ScoreTest, FarApartScoresStayFiniteAndKeepTheBestMatch) {
  // 80 tests, all positive: 184 for the first species, -368 for the second.
  const LoadedGroup group = MakeGroup(
      {"GOOD", "BAD"}, NumberedTests(80),
      {std::vector<float>(80, 9.99f), std::vector<float>(80, 0.01f)}, std::string(80, '+'));
  const ScoreTable table = Score(group);
  ASSERT_EQ(table.candidate_count, 1);
  EXPECT_EQ(table.Row(1).species, 1.0f);
  EXPECT_EQ(table.Row(1).score, 1.0f);
  EXPECT_TRUE(std::isfinite(table.score_sum));
  EXPECT_TRUE(std::isfinite(table.perfect_sum));
}

// The two logarithms are bound independently of each other. For -3 the "+" logarithm is undefined
// and uses 0.01, while the "-" one is simply ln(10 + 3). For 12 it is the other way round: ln(12)
// stands, and 10 - 12 is replaced by 10 - 9.99. For -infinity the difference from 10 is infinite,
// so the low bound serves both.
TEST(ScoreTest, ValuesOffTheScaleAreBoundOnlyWhereTheLogarithmIsUndefined) {
  const float inf = std::numeric_limits<float>::infinity();
  const float big = std::numeric_limits<float>::max();
  struct Case {
    float value;
    double log_positive;
    double log_negative;
  };
  const Case cases[] = {
      {0, std::log(double(0.01f)), std::log(10.0)},
      {10, std::log(10.0), std::log(10.0 - double(9.99f))},
      {-3, std::log(double(0.01f)), std::log(13.0)},
      {12, std::log(12.0), std::log(10.0 - double(9.99f))},
      {big, std::log(double(big)), std::log(10.0 - double(9.99f))},
      {inf, std::log(double(9.99f)), std::log(10.0 - double(9.99f))},
      {-inf, std::log(double(0.01f)), std::log(10.0 - double(0.01f))},
      {0.001f, std::log(double(0.001f)), std::log(10.0 - double(0.001f))},
      {9.999f, std::log(double(9.999f)), std::log(10.0 - double(9.999f))},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(LogPositive(c.value), c.log_positive) << c.value;
    EXPECT_DOUBLE_EQ(LogNegative(c.value), c.log_negative) << c.value;
  }
  EXPECT_TRUE(std::isfinite(LogPositive(std::nanf(""))));
  EXPECT_TRUE(std::isfinite(LogNegative(std::nanf(""))));
  // A not-a-number of any bits scores as the lowest usable value for "+": 0.01 against 5.
  for (const uint32_t bits : {0x7FC00000u, 0xFFFFFFFFu, 0xFF800001u}) {
    const ScoreTable table =
        Score(MakeGroup({"X", "Y"}, {"A"}, {{std::bit_cast<float>(bits)}, {5}}, "+"));
    ASSERT_EQ(table.candidate_count, 1) << bits;
    EXPECT_EQ(table.Row(1).species, 2.0f);
    EXPECT_NEAR(table.Row(1).score, 5.0 / (5.0 + double(0.01f)), 1e-6) << bits;
  }

  // Whole scores over such values stay finite in every column and sum.
  for (const Case& c : cases) {
    for (const char* results : {"++", "--", "+-", "00"}) {
      const ScoreTable table =
          Score(MakeGroup({"X", "Y"}, {"A", "B"}, {{c.value, c.value}, {5, 2}}, results));
      for (const ScoreRow& row : table.rows) {
        EXPECT_TRUE(std::isfinite(row.score) && std::isfinite(row.perfect)) << c.value;
      }
      EXPECT_TRUE(std::isfinite(table.score_sum) && std::isfinite(table.perfect_sum));
      // Two normalised scores add up to about 1, so the higher is at least about one half, far
      // above the threshold.
      EXPECT_GE(table.candidate_count, 1);
    }
  }
}

// Each log score is 40 x ln(9.99) = 92.06, which four moves bring to 76.06. The exponential is
// about 1.1e33 and 7000 of them add up to about 7.6e36, within single precision. No species
// reaches 0.01, so selection copies nothing and the rows keep database order. The sum is rounded
// at every addition, hence the tolerance around 1/7000.
TEST(ScoreTest, SumsStayFiniteForThousandsOfSpeciesNearTheTop) {
  const int species = 7000;
  std::vector<std::string> names(species, "S");
  const LoadedGroup group =
      MakeGroup(names, NumberedTests(40),
                std::vector<std::vector<float>>(species, std::vector<float>(40, 9.99f)),
                std::string(40, '+'));
  const ScoreTable table = Score(group);
  EXPECT_TRUE(std::isfinite(table.score_sum) && table.score_sum > 0);
  EXPECT_TRUE(std::isfinite(table.perfect_sum) && table.perfect_sum > 0);
  EXPECT_EQ(table.rows[0].score, table.rows[species - 1].score);
  EXPECT_NEAR(table.rows[0].score, 1.0 / species, 1e-7);
  EXPECT_EQ(table.candidate_count, 0);
}

// 40 x 80 values, all different, between 4 and 6; the results "+-0" in turn.
LoadedGroup DistinctValuesGroup() {
  const int species = 40;
  const int tests = 80;
  std::vector<std::string> names;
  std::vector<std::vector<float>> p(species, std::vector<float>(tests));
  for (int i = 0; i < species; ++i) {
    names.push_back(std::string("S").append(std::to_string(i + 1)));
    for (int j = 0; j < tests; ++j) {
      // The 3200 values are 0.000625 apart, far more than the spacing of floats between 4 and 8,
      // so no two coincide. The scorer's lookup table starts at 4096 slots and is kept at most
      // half full, so the 2049th distinct value makes it grow. The first 20 species lie below 5
      // and the others at or above it, which covers both choices of the more probable result.
      p[i][j] = 4.0f + 2.0f * static_cast<float>(i * tests + j) / (species * tests);
    }
  }
  std::string results;
  for (int j = 0; j < tests; ++j) results += "+-0"[(j * 7) % 3];
  return MakeGroup(names, NumberedTests(tests), p, results);
}

// Comparing ratios cancels whatever is common to all species: the window shift, the normalising
// sum and any scaling of the perfect column. A wrong index kept when the lookup table grows would
// give a cell another value's logarithm and show up here.
TEST(ScoreTest, EveryValueCountsWithItsOwnLogarithmInATableOfThousandsOfDistinctValues) {
  // Each species' likelihood relative to the first one's is the exponential of the difference
  // of their log sums, computed here value by value in single precision.
  const LoadedGroup group = DistinctValuesGroup();
  const int species = group.database.species_count;
  const int tests = group.database.test_count;
  const ScoreTable table = Score(group);

  std::vector<double> log_scores(species);
  std::vector<double> log_perfect(species);
  for (int i = 0; i < species; ++i) {
    float score = 0.0f;
    float perfect = 0.0f;
    for (int j = 0; j < tests; ++j) {
      const float value = group.database.probabilities.Get(i + 1, j + 1);
      const Result result = group.results.Of(j + 1);
      if (result == Result::kPositive)
        score = static_cast<float>(double(score) + LogPositive(value));
      if (result == Result::kNegative)
        score = static_cast<float>(double(score) + LogNegative(value));
      // This sum takes a step on tests that are not done as well, because it stands for the
      // likeliest outcome of every test and does not depend on the isolate.
      perfect = static_cast<float>(double(perfect) +
                                   (value >= 5.0f ? LogPositive(value) : LogNegative(value)));
    }
    log_scores[i] = score;
    log_perfect[i] = double(score) - double(perfect);
  }
  // Every species is a candidate (none is far from 1/40); the candidates name their species,
  // and column 3 stays in database order.
  ASSERT_EQ(table.candidate_count, species);
  // Ranked rows carry their species number with them, counted from 1; it leads back to the log
  // sums above, which are in database order from 0.
  const int first = static_cast<int>(table.Row(1).species) - 1;
  for (int k = 2; k <= species; ++k) {
    const int i = static_cast<int>(table.Row(k).species) - 1;
    const double score_ratio = double(table.Row(k).score) / double(table.Row(1).score);
    EXPECT_NEAR(score_ratio, std::exp(log_scores[i] - log_scores[first]), 1e-4 * score_ratio) << i;
  }
  // Ranking exchanges only score and species, so rows[i].perfect belongs to species i + 1 even
  // where the score beside it belongs to another.
  for (int i = 1; i < species; ++i) {
    const double perfect_ratio = double(table.rows[i].perfect) / double(table.rows[0].perfect);
    EXPECT_NEAR(perfect_ratio, std::exp(log_perfect[i] - log_perfect[0]), 1e-4 * perfect_ratio)
        << i;
  }
}

// The score computed the straightforward way, value by value: each species' log sums over the
// tests in order, each step rounded to single precision; the window moved by 4 until every
// score lies within -80 to 80 (the groups below never need the far-apart rule); the
// exponentials (taken relative to the largest when the perfect ones vanish), their sums and the
// normalisation, rounded the same way. Selection and ranking
// are the scorer's own steps, tested on their own above.
ScoreTable StraightforwardScores(const LoadedGroup& group, Edition edition) {
  const bool perfect = HasPerfectScore(edition);
  const GroupDatabase& database = group.database;
  ScoreTable table;
  for (int i = 1; i <= database.species_count; ++i) {
    float score = 0.0f;
    float perfect_log = 0.0f;
    for (int j = 1; j <= database.test_count; ++j) {
      const float p = database.probabilities.Get(i, j);
      const Result result = group.results.Of(j);
      if (result == Result::kPositive) score = static_cast<float>(score + LogPositive(p));
      if (result == Result::kNegative) score = static_cast<float>(score + LogNegative(p));
      if (perfect) {
        perfect_log =
            static_cast<float>(perfect_log + (p >= 5.0f ? LogPositive(p) : LogNegative(p)));
      }
    }
    table.rows.push_back({score, static_cast<float>(i), perfect_log});
  }
  // The limit keeps a group whose scores fit no common shift from hanging the test: the
  // expectation reports the failure but does not stop the function, so the condition further down
  // has to leave the loop as well.
  for (int moves = 0;; ++moves) {
    EXPECT_LT(moves, 1000) << "the window never settled";
    const auto outside = std::find_if(table.rows.begin(), table.rows.end(), [](const ScoreRow& r) {
      return r.score > 80.0f || r.score < -80.0f;
    });
    if (outside == table.rows.end() || moves >= 1000) break;
    const double step = outside->score > 80.0f ? -4.0 : 4.0;
    for (ScoreRow& row : table.rows) row.score = static_cast<float>(row.score + step);
  }
  std::vector<double> relative_logs;
  for (ScoreRow& row : table.rows) {
    // This difference must be taken before the next two lines, which overwrite both log columns
    // with exponentials. It is kept in double because the fallback below needs it after the
    // single-precision result has vanished.
    relative_logs.push_back(double(row.score) - row.perfect);
    if (perfect) row.perfect = static_cast<float>(std::exp(relative_logs.back()));
    row.score = static_cast<float>(std::exp(double(row.score)));
    table.score_sum = static_cast<float>(double(table.score_sum) + row.score);
    if (perfect) table.perfect_sum = static_cast<float>(double(table.perfect_sum) + row.perfect);
  }
  // Relative likelihoods too small for single precision are taken relative to the largest.
  if (perfect && !std::isnormal(table.perfect_sum)) {
    const double largest = *std::max_element(relative_logs.begin(), relative_logs.end());
    table.perfect_sum = 0.0f;
    for (size_t i = 0; i < table.rows.size(); ++i) {
      table.rows[i].perfect = static_cast<float>(std::exp(relative_logs[i] - largest));
      table.perfect_sum = static_cast<float>(double(table.perfect_sum) + table.rows[i].perfect);
    }
  }
  for (ScoreRow& row : table.rows) {
    row.score = static_cast<float>(double(row.score) / table.score_sum);
  }
  // These two steps rewrite the top rows in place, so they must come after the normalisation,
  // which has to reach every species once.
  SelectCandidates(&table);
  RankCandidates(&table);
  return table;
}

// Every path this processor runs, the baseline first.
std::vector<ScoringPath> PathsRun() {
  std::vector<ScoringPath> paths = {ScoringPath::kBaseline};
  if (ProcessorRuns(ScoringPath::kAvx2)) paths.push_back(ScoringPath::kAvx2);
  return paths;
}

std::vector<std::pair<Edition, ScoringPath>> EditionsAndPaths() {
  std::vector<std::pair<Edition, ScoringPath>> pairs;
  for (const Edition edition : {Edition::kTalvorx2, Edition::kTalvorx}) {
    for (const ScoringPath path : PathsRun()) pairs.emplace_back(edition, path);
  }
  return pairs;
}

TEST(ScoreTest, TheScoringPathsRunAreNamed) {
  // What the suite's log shows of the paths the tests below ran on this processor.
  std::string names;
  for (const ScoringPath path : PathsRun()) {
    names += ' ';
    names += ScoringPathName(path);
  }
  std::cout << "scoring paths run:" << names << "\n";
  RecordProperty("scoring_paths", names);
  EXPECT_EQ(PathsRun().back(), FastestScoringPath());
  EXPECT_NE(ScoringPathName(ScoringPath::kBaseline), ScoringPathName(ScoringPath::kAvx2));
  // A scorer asked for a path the processor cannot run takes the baseline.
  const LoadedGroup group = MixedGroup(5, 3);
  const IsolateScorer asked(group.database, Edition::kTalvorx2, {}, ScoringPath::kAvx2);
  EXPECT_EQ(asked.path(),
            ProcessorRuns(ScoringPath::kAvx2) ? ScoringPath::kAvx2 : ScoringPath::kBaseline);
}

TEST(ScoreTest, TheScorerGivesTheStraightforwardScoresBitForBit) {
  // Besides the groups above, shapes whose species counts are no multiple of any vector width
  // (1, 3, 5, 7, 13 species) and a single test.
  for (const LoadedGroup& group : {WorkedExample(), MixedGroup(30, 20), MixedGroup(120, 60),
                                   DistinctValuesGroup(), MixedGroup(1, 1), MixedGroup(3, 7),
                                   MixedGroup(5, 1), MixedGroup(7, 9), MixedGroup(13, 4)}) {
    const size_t tests = group.results.results.size();
    std::vector<LoadedGroup> isolates(6, group);
    for (size_t j = 0; j < tests; ++j) {
      isolates[1].results.results[j] = Result::kNotDone;
      isolates[2].results.results[j] = Result::kPositive;
      isolates[3].results.results[j] = j % 2 == 0 ? Result::kNegative : Result::kNotDone;
      isolates[4].results.results[j] = *ParseResult("+-0"[(j * 5 + 1) % 3]);
      // Done at both ends, a run of tests not done in the middle.
      const bool middle = 3 * j >= tests && 3 * j < 2 * tests;
      isolates[5].results.results[j] = middle ? Result::kNotDone : *ParseResult("-+"[j % 2]);
    }
    for (const auto& [edition, path] : EditionsAndPaths()) {
      for (const ScorerTables tables : {ScorerTables::kWhole, ScorerTables::kCompact}) {
        // One scorer for every isolate, as identify and check use it.
        const IsolateScorer scorer(group.database, edition, {}, path, tables);
        ASSERT_EQ(scorer.path(), path);
        SCOPED_TRACE(ScoringPathName(path));
        SCOPED_TRACE(tables == ScorerTables::kWhole ? "whole tables" : "compact tables");
        for (const LoadedGroup& isolate : isolates) {
          const ScoreTable expected = StraightforwardScores(isolate, edition);
          const ScoreTable scored = scorer.Score(isolate.results);
          ASSERT_EQ(scored.rows.size(), expected.rows.size());
          EXPECT_EQ(scored.candidate_count, expected.candidate_count);
          EXPECT_EQ(scored.score_sum, expected.score_sum);
          EXPECT_EQ(scored.perfect_sum, expected.perfect_sum);
          for (size_t i = 0; i < expected.rows.size(); ++i) {
            EXPECT_EQ(scored.rows[i].score, expected.rows[i].score) << i;
            EXPECT_EQ(scored.rows[i].species, expected.rows[i].species) << i;
            EXPECT_EQ(scored.rows[i].perfect, expected.rows[i].perfect) << i;
          }
          // Without the perfect column: the same identification scores, in the same rows.
          const ScoreTable plain = scorer.IdentificationScores(isolate.results);
          EXPECT_EQ(plain.candidate_count, expected.candidate_count);
          EXPECT_EQ(plain.score_sum, expected.score_sum);
          EXPECT_EQ(plain.perfect_sum, 0.0f);
          for (size_t i = 0; i < expected.rows.size(); ++i) {
            EXPECT_EQ(plain.rows[i].score, expected.rows[i].score) << i;
            EXPECT_EQ(plain.rows[i].species, expected.rows[i].species) << i;
            EXPECT_EQ(plain.rows[i].perfect, 0.0f) << i;
          }
        }
      }
    }
  }
}

TEST(ScoreTest, TheExponentialsOfTheLogScoresAreTheLibrarysRoundedToSinglePrecision) {
  // Every 997th float from -infinity up to 80 (bench/exp_check.cpp compares every one), and the
  // places where the result changes form: subnormal below -87.34, 0 below -103.97.
  std::vector<float> arguments = {-std::numeric_limits<float>::infinity(),
                                  -1e30f,
                                  -110.0f,
                                  std::nextafter(-110.0f, 0.0f),
                                  -103.972f,
                                  -103.278f,
                                  -87.3365f,
                                  -80.0f,
                                  -0.0f,
                                  0.0f,
                                  std::numeric_limits<float>::denorm_min(),
                                  1.0f,
                                  80.0f};
  for (uint32_t bits = 0; bits <= std::bit_cast<uint32_t>(80.0f); bits += 997)
    arguments.push_back(std::bit_cast<float>(bits));
  for (uint32_t bits = 0x80000000u; bits <= 0xFF800000u && bits >= 0x80000000u; bits += 997)
    arguments.push_back(std::bit_cast<float>(bits));
  for (const ScoringPath path : PathsRun()) {
    SCOPED_TRACE(ScoringPathName(path));
    std::vector<float> results(arguments.size());
    SinglePrecisionExps(arguments.data(), arguments.size(), results.data(), path);
    size_t differing = 0;
    for (size_t k = 0; k < arguments.size(); ++k) {
      const float library = static_cast<float>(std::exp(double(arguments[k])));
      if (std::bit_cast<uint32_t>(results[k]) == std::bit_cast<uint32_t>(library)) continue;
      if (++differing <= 10) ADD_FAILURE() << std::hexfloat << arguments[k] << ": " << results[k];
    }
    EXPECT_EQ(differing, 0u);
  }
}

TEST(ScoreTest, TheExponentialsOfDoublesAreTheLibrarysRoundedToSinglePrecision) {
  // The perfect column's arguments: any double. Random ones over the range where results are
  // normal floats, the edges where the form changes, and results lying next to a point halfway
  // between two floats (ln of such a point), where only the C library can decide.
  std::vector<double> arguments = {-std::numeric_limits<double>::infinity(),
                                   -1e300,
                                   -745.2,
                                   -110.0,
                                   -104.0,
                                   std::nextafter(-104.0, 0.0),
                                   -103.97,
                                   -103.28,
                                   -87.34,
                                   -87.0,
                                   std::nextafter(-87.0, -100.0),
                                   -80.0,
                                   -1e-300,
                                   -0.0,
                                   0.0,
                                   1e-300,
                                   1.0,
                                   80.0,
                                   std::nextafter(80.0, 100.0),
                                   88.72,
                                   89.0,
                                   1e300,
                                   std::numeric_limits<double>::infinity(),
                                   std::numeric_limits<double>::quiet_NaN()};
  std::mt19937_64 generator(29);
  std::uniform_real_distribution<double> anywhere(-120.0, 90.0);
  for (int k = 0; k < 200000; ++k) arguments.push_back(anywhere(generator));
  // Near 1 the logarithm of a halfway point, rounded to a double, gives back an exponential
  // within a unit or two of it, on either side.
  std::uniform_real_distribution<double> near_zero(-0.5, 0.5);
  for (int k = 0; k < 20000; ++k) {
    const float below = static_cast<float>(std::exp(near_zero(generator)));
    const long double halfway = (static_cast<long double>(below) + std::nextafter(below, 2.0f)) / 2;
    const double at = static_cast<double>(std::log(halfway));
    for (const double near : {std::nextafter(at, -1.0), at, std::nextafter(at, 1.0)}) {
      arguments.push_back(near);
    }
  }
  for (const ScoringPath path : PathsRun()) {
    SCOPED_TRACE(ScoringPathName(path));
    std::vector<float> results(arguments.size());
    SinglePrecisionExpsOfDoubles(arguments.data(), arguments.size(), results.data(), path);
    size_t differing = 0;
    for (size_t k = 0; k < arguments.size(); ++k) {
      const float library = static_cast<float>(std::exp(arguments[k]));
      if (std::bit_cast<uint32_t>(results[k]) == std::bit_cast<uint32_t>(library)) continue;
      if (++differing <= 10) ADD_FAILURE() << std::hexfloat << arguments[k] << ": " << results[k];
    }
    EXPECT_EQ(differing, 0u);
  }
}

TEST(ScoreTest, TheTypicalityIsTheStraightforwardSumOnEveryPathAndTable) {
  const LoadedGroup group = MixedGroup(37, 21);
  const GroupDatabase& database = group.database;
  IsolateResults results = group.results;
  for (size_t j = 0; j < results.results.size(); j += 4) results.results[j] = Result::kNotDone;
  std::vector<int> species(static_cast<size_t>(database.species_count));
  for (size_t k = 0; k < species.size(); ++k) species[k] = static_cast<int>(k) + 1;
  // Each species' sum over the done tests in their order, in double: what the result adds less
  // the larger of the value's two logarithms.
  std::vector<double> expected(species.size(), 0.0);
  for (size_t k = 0; k < species.size(); ++k) {
    for (int j = 1; j <= database.test_count; ++j) {
      const Result result = results.Of(j);
      if (result == Result::kNotDone) continue;
      const float p = database.probabilities.Get(species[k], j);
      const double met = result == Result::kPositive ? LogPositive(p) : LogNegative(p);
      expected[k] += met - std::max(LogPositive(p), LogNegative(p));
    }
  }
  for (const ScoringPath path : PathsRun()) {
    for (const ScorerTables tables : {ScorerTables::kWhole, ScorerTables::kCompact}) {
      const IsolateScorer scorer(database, Edition::kTalvorx2, {}, path, tables);
      std::vector<double> logs(species.size());
      scorer.TypicalityLogs(results, species.data(), species.size(), logs.data());
      EXPECT_EQ(logs, expected) << ScoringPathName(path);
    }
  }
}

TEST(ScoreTest, TheScorerKeepsNothingOfTheDatabaseItWasMadeFrom) {
  LoadedGroup group = MixedGroup(30, 20);
  const ScoreTable expected = ScoreGroup(group);
  const IsolateScorer scorer(group.database, Edition::kTalvorx2);
  // The dialogue moves its database into the session; the scorer must not read the old place.
  GroupDatabase moved = std::move(group.database);
  // Overwriting the source means that a scorer still reading through a reference to it would meet
  // an empty database instead of the old values, which might have survived the move.
  group.database = GroupDatabase{};
  const ScoreTable scored = scorer.Score(group.results);
  ASSERT_EQ(scored.rows.size(), expected.rows.size());
  for (size_t i = 0; i < expected.rows.size(); ++i) {
    EXPECT_EQ(scored.rows[i].score, expected.rows[i].score) << i;
    EXPECT_EQ(scored.rows[i].perfect, expected.rows[i].perfect) << i;
  }
  EXPECT_EQ(moved.species_count, 30);
}

// Column 1 never depends on column 3, so leaving the perfect score out must not change a single
// bit of the scores, their sum or the ranking.
TEST(ScoreTest, EarlierEditionScoresTheSameWithoutPerfectScore) {
  for (const LoadedGroup& group : {WorkedExample(), MixedGroup(30, 20), MixedGroup(120, 60)}) {
    const ScoreTable current = Score(group, Edition::kTalvorx2);
    const ScoreTable earlier = Score(group, Edition::kTalvorx);
    ASSERT_EQ(current.candidate_count, earlier.candidate_count);
    EXPECT_GE(current.candidate_count, 1);
    for (int k = 1; k <= current.candidate_count; ++k) {
      EXPECT_EQ(current.Row(k).species, earlier.Row(k).species);
      EXPECT_EQ(current.Row(k).score, earlier.Row(k).score);
    }
    EXPECT_EQ(current.score_sum, earlier.score_sum);
    for (const ScoreRow& row : earlier.rows) EXPECT_EQ(row.perfect, 0.0f);
    EXPECT_EQ(earlier.perfect_sum, 0.0f);
  }
}

// The second isolate turns every "+" into "-" and every other result, including tests not done,
// into "+", so it differs from the first on every test. Anything the scorer carried over from the
// first call would make its table differ from that of a scorer that has seen only the second.
TEST(ScoreTest, AnIsolateScoresAloneOfTheOneBefore) {
  LoadedGroup first = MixedGroup(40, 25);
  LoadedGroup second = first;
  for (Result& result : second.results.results) {
    result = result == Result::kPositive ? Result::kNegative : Result::kPositive;
  }
  const IsolateScorer scorer(first.database, Edition::kTalvorx2);
  first.scores = scorer.Score(first.results);
  first.scores = scorer.Score(second.results);
  const ScoreTable fresh = Score(second);
  EXPECT_EQ(first.scores.candidate_count, fresh.candidate_count);
  for (size_t i = 0; i < fresh.rows.size(); ++i) {
    EXPECT_EQ(first.scores.rows[i].score, fresh.rows[i].score);
    EXPECT_EQ(first.scores.rows[i].species, fresh.rows[i].species);
    EXPECT_EQ(first.scores.rows[i].perfect, fresh.rows[i].perfect);
  }
}

}  // namespace
}  // namespace talvorx
