#include "ident/report_findings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "db/probability_scale.h"

namespace talvorx {

double ShownProbability(float probability) {
  if (std::isfinite(probability)) return probability;
  return probability > 0.0f ? kUsableHighest : kUsableLowest;
}

int16_t RoundedDifference(float best, float other) {
  const double difference = std::nearbyint(ShownProbability(best) - ShownProbability(other));
  return static_cast<int16_t>(std::clamp(difference, -32768.0, 32767.0));
}

std::vector<int> RankedSpecies(const GroupDatabase& database, const ScoreTable& scores) {
  const int shown =
      std::clamp<int>(scores.candidate_count, 0, static_cast<int>(scores.rows.size()));
  std::vector<int> ranked;
  ranked.reserve(static_cast<size_t>(shown));
  for (int rank = 1; rank <= shown; ++rank) {
    const int species = static_cast<int>(scores.Row(rank).species);
    if (species >= 1 && species <= database.species_count) ranked.push_back(species);
  }
  return ranked;
}

std::vector<TestFinding> FindDisagreements(const GroupDatabase& database,
                                           const IsolateResults& results, int best) {
  std::vector<TestFinding> findings;
  for (int test = 1; test <= database.test_count; ++test) {
    const Result result = results.Of(test);
    const double shown = ShownProbability(database.probabilities.Get(best, test));
    char sign = 0;
    if (result == Result::kNegative && shown > kMostlyPositive) sign = '+';
    if (result == Result::kPositive && shown <= kMostlyNegative) sign = '-';
    if (sign != 0) findings.push_back(TestFinding{test, shown / 10.0, sign});
  }
  return findings;
}

std::vector<Separation> FindSeparations(const GroupDatabase& database,
                                        const IsolateResults& results,
                                        const std::vector<int>& ranked) {
  std::vector<Separation> separations;
  if (ranked.empty()) return separations;
  const int best = ranked.front();
  for (size_t k = 1; k < ranked.size(); ++k) {
    Separation& separation = separations.emplace_back();
    separation.species = ranked[k];
    for (int test = 1; test <= database.test_count; ++test) {
      if (results.Of(test) != Result::kNotDone) continue;
      const int16_t difference = RoundedDifference(database.probabilities.Get(best, test),
                                                   database.probabilities.Get(ranked[k], test));
      if (difference < -kSeparatingDifference) {
        separation.tests.push_back(TestFinding{test, std::abs(difference) / 10.0, '+'});
      } else if (difference > kSeparatingDifference) {
        separation.tests.push_back(TestFinding{test, difference / 10.0, '-'});
      }
    }
  }
  return separations;
}

}  // namespace talvorx
