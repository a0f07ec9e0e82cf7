/*
 * Scores the isolate first, because the score table settles which species need a typicality, then
 * bases the verdict on the first typicality in that list.
 */
#include "ident/identification.h"

namespace talvorx {

Identification Identify(const IsolateScorer& scorer, const IsolateResults& results,
                        const VerdictThresholds& thresholds) {
  Identification identification;
  identification.scores = scorer.Score(results);
  const ScoreTable& scores = identification.scores;
  if (scores.candidate_count > 0) {
    std::vector<int> candidates(static_cast<size_t>(scores.candidate_count));
    for (size_t k = 0; k < candidates.size(); ++k) {
      candidates[k] = static_cast<int>(scores.Row(static_cast<int>(k) + 1).species);
    }
    identification.typicality_logs.resize(candidates.size());
    scorer.TypicalityLogs(results, candidates.data(), candidates.size(),
                          identification.typicality_logs.data());
  } else if (!scores.rows.empty()) {
    identification.typicality_logs.push_back(scorer.TypicalityLog(results, BestMatch(scores)));
  }
  // The front is rank 1 when there are candidates and the best match alone otherwise. A table
  // without rows leaves the list empty, and 0.0, the logarithm of a typicality of 1, is passed on.
  const double best_log =
      identification.typicality_logs.empty() ? 0.0 : identification.typicality_logs.front();
  identification.verdict = DecideVerdict(results, scores, best_log, thresholds);
  return identification;
}

}  // namespace talvorx
