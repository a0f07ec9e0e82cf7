#include "record/record_numbers.h"

#include <gtest/gtest.h>

#include <limits>

namespace talvorx {
namespace {

TEST(RecordNumbersTest, AFractionIsTheProbabilityOverTenToItsOwnDigits) {
  const float infinity = std::numeric_limits<float>::infinity();
  const struct {
    float probability;
    double fraction;
  } cases[] = {
      {9.55f, 0.955},
      {0.01f, 0.001},
      {5.0f, 0.5},
      {9.9f, 0.99},
      {0.123f, 0.0123},
      {10.0f, 1.0},
      // Beyond the usable scale, the end of it the report shows.
      {infinity, 0.999},
      {-infinity, 0.001},
  };
  for (const auto& c : cases) EXPECT_EQ(FractionValue(c.probability), c.fraction) << c.probability;
}

TEST(RecordNumbersTest, ThePerfectScoreIsTheSevenDigitsTheReportShows) {
  ScoreTable scores;
  scores.rows.resize(3);
  scores.Row(1).perfect = 1.0f;
  scores.Row(2).perfect = 2.0f;
  scores.Row(3).perfect = 0.0f;
  scores.perfect_sum = 3.0f;
  const struct {
    int species;
    double value;
  } cases[] = {{1, 0.3333333}, {2, 0.6666667}, {3, 0.0}};
  for (const auto& c : cases) EXPECT_EQ(PerfectValue(scores, c.species), c.value) << c.species;
  // Without a perfect sum (the earlier edition) every share is 0.
  scores.perfect_sum = 0.0f;
  EXPECT_EQ(PerfectValue(scores, 1), 0.0);
}

TEST(RecordNumbersTest, TheScoreIsRoundedAsTheReportRoundsIt) {
  const struct {
    float score;
    const char* text;
  } cases[] = {{0.937f, "0.937"}, {1.0f, "1.000"}, {0.0104f, "0.010"}, {0.5f, "0.500"}};
  for (const auto& c : cases) EXPECT_EQ(ScoreText(c.score), c.text) << c.score;
}

}  // namespace
}  // namespace talvorx
