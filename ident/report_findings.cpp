/*
 * Turns a scored isolate into the findings the report lists. RankedSpecies reads the candidates
 * from the score table, and its list, best match first, is what FindSeparations works on;
 * FindDisagreements needs only the best match's number. Both compare values through
 * ShownProbability, so infinities and values that are not numbers never reach the arithmetic.
 * Values are compared on the 0-10 scale and divided by 10 as a finding is written.
 */
#include "ident/report_findings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "db/probability_scale.h"
#include "ident/separation.h"

namespace talvorx {

double ShownProbability(float probability) {
  if (std::isfinite(probability)) return probability;
  // Not a number compares false with 0, so it goes to the lowest end together with minus infinity.
  return probability > 0.0f ? kUsableHighest : kUsableLowest;
}

int16_t RoundedDifference(float best, float other) {
  // Under the default rounding mode a difference of 6.5 becomes 6 and 7.5 becomes 8.
  const double difference = std::nearbyint(ShownProbability(best) - ShownProbability(other));
  // Limited before the cast, which is undefined for a value outside 16 bits: 1e30 against -1e30
  // gives 32767.
  return static_cast<int16_t>(std::clamp(difference, -32768.0, 32767.0));
}

std::vector<int> RankedSpecies(const GroupDatabase& database, const ScoreTable& scores) {
  // Keeps every rank within the rows; a negative count gives an empty list.
  const int shown =
      std::clamp<int>(scores.candidate_count, 0, static_cast<int>(scores.rows.size()));
  std::vector<int> ranked;
  ranked.reserve(static_cast<size_t>(shown));
  for (int rank = 1; rank <= shown; ++rank) {
    const int species = static_cast<int>(scores.Row(rank).species);
    // A row left out closes the gap, so a place in the list can be lower than the rank.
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
    // The bounds differ: exactly 7.5 with "-" is no disagreement, while exactly 2.5 with "+" is
    // one.
    if (result == Result::kNegative && shown > kMostlyPositive) {
      findings.push_back(TestFinding{test, shown / 10.0, Result::kPositive});
    } else if (result == Result::kPositive && shown <= kMostlyNegative) {
      findings.push_back(TestFinding{test, shown / 10.0, Result::kNegative});
    }
  }
  return findings;
}

std::vector<Separation> FindSeparations(const GroupDatabase& database,
                                        const IsolateResults& results,
                                        const std::vector<int>& ranked) {
  std::vector<Separation> separations;
  FindSeparations(database, results, ranked, &separations);
  return separations;
}

void FindSeparations(const GroupDatabase& database, const IsolateResults& results,
                     const std::vector<int>& ranked, std::vector<Separation>* separations) {
  // The size is unsigned, so an empty list is handled before 1 is taken off.
  const size_t others = ranked.empty() ? 0 : ranked.size() - 1;
  // Kept rather than cleared, so that their room serves the next isolate.
  if (separations->size() > others) separations->resize(others);
  while (separations->size() < others) separations->emplace_back();
  if (others == 0) return;
  // Only the tests not done can separate, each against the best match's own value.
  const int best = ranked.front();
  // The best match's value is looked up once per test and serves every other candidate.
  struct NotDone {
    int test;
    float best;
    double best_shown;
  };
  std::vector<NotDone> not_done;
  for (int test = 1; test <= database.test_count; ++test) {
    if (results.Of(test) == Result::kNotDone) {
      const float best_value = database.probabilities.Get(best, test);
      not_done.push_back(NotDone{test, best_value, ShownProbability(best_value)});
    }
  }
  for (size_t k = 1; k < ranked.size(); ++k) {
    Separation& separation = (*separations)[k - 1];
    // A candidate that no test separates keeps its entry, with an empty list.
    separation.species = ranked[k];
    separation.tests.clear();
    for (const NotDone& candidate : not_done) {
      const int test = candidate.test;
      const float other = database.probabilities.Get(ranked[k], test);
      // Decided on the unrounded values; rounding affects only the number shown.
      const int sign = SeparationSign(candidate.best_shown, ShownProbability(other));
      if (sign == 0) continue;
      // The number shown is the difference rounded, on the scale of 0 to 1.
      const int16_t difference = RoundedDifference(candidate.best, other);
      // The usual result is the other candidate's: best 9.55 against 3.05 in single precision
      // gives 7, shown as 0.7 and negative.
      separation.tests.push_back(TestFinding{test, std::abs(difference) / 10.0,
                                             sign > 0 ? Result::kNegative : Result::kPositive});
    }
  }
}

}  // namespace talvorx
