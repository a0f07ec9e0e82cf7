#include "ident/verdict.h"

#include <cmath>

namespace talvorx {

int BestMatch(const ScoreTable& scores) {
  if (scores.candidate_count > 0) return static_cast<int>(scores.Row(1).species);
  // Without candidates the rows still stand in database order.
  int best = 0;
  for (size_t k = 0; k < scores.rows.size(); ++k) {
    if (best == 0 || scores.rows[k].score > scores.Row(best).score) best = static_cast<int>(k) + 1;
  }
  return best;
}

float BestMatchScore(const ScoreTable& scores) {
  if (scores.candidate_count > 0) return scores.Row(1).score;
  // Without candidates row k is species k.
  const int best = BestMatch(scores);
  return best == 0 ? 0.0f : scores.Row(best).score;
}

Verdict DecideVerdict(const IsolateResults& results, const ScoreTable& scores,
                      double best_typicality_log, const VerdictThresholds& thresholds) {
  bool any_done = false;
  for (const Result result : results.results) any_done = any_done || result != Result::kNotDone;
  if (!any_done || scores.rows.empty()) return Verdict::kNoResults;
  // Compared as logarithms, so that a typicality too small for a double still counts; a
  // threshold of 0 never calls an isolate atypical.
  if (best_typicality_log < std::log(thresholds.atypical)) return Verdict::kAtypical;
  if (scores.candidate_count > 0 && double(scores.Row(1).score) >= thresholds.accept) {
    return Verdict::kIdentified;
  }
  return Verdict::kLowDiscrimination;
}

const char* VerdictText(Verdict verdict) {
  switch (verdict) {
    case Verdict::kNoResults:
      return "no results";
    case Verdict::kAtypical:
      return "atypical";
    case Verdict::kIdentified:
      return "identified";
    case Verdict::kLowDiscrimination:
      break;
  }
  return "low discrimination";
}

}  // namespace talvorx
