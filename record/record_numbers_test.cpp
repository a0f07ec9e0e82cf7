#include "record/record_numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <vector>

#include "text/number_text.h"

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

TEST(RecordNumbersTest, ThePerfectScoreReadsBackAsItsTextReads) {
  // Shares of every size, the tiny ones past the exact powers of ten and the subnormal ones:
  // the value is the double the text of the seven digits reads back to.
  std::vector<float> shares = {
      1.0f,   0.5f,     1e-7f,  1.2345678e-15f, 9.999999e-23f,
      1e-23f, 3.4e-30f, 1e-38f, 1e-42f,         std::numeric_limits<float>::denorm_min()};
  std::mt19937 generator(7);
  std::uniform_real_distribution<float> exponent(-45.0f, 0.0f);
  for (int k = 0; k < 20000; ++k) shares.push_back(std::pow(10.0f, exponent(generator)));
  ScoreTable scores;
  scores.rows.resize(1);
  scores.perfect_sum = 1.0f;
  for (const float share : shares) {
    scores.Row(1).perfect = share;
    const double read = std::strtod(NumberText(share).c_str(), nullptr);
    EXPECT_EQ(PerfectValue(scores, 1), read) << std::hexfloat << share;
  }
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
