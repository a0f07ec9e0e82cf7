// The verdict on an identified isolate, from the best match's score and typicality: identified,
// low discrimination, atypical (no species explains the results) or no results at all.
#ifndef TALVORX_IDENT_VERDICT_H_
#define TALVORX_IDENT_VERDICT_H_

#include "ident/isolate_results.h"
#include "ident/score.h"
#include "ident/score_table.h"

namespace talvorx {

enum class Verdict { kNoResults, kAtypical, kIdentified, kLowDiscrimination };

struct VerdictThresholds {
  // The identification score at which a best match is accepted (Willcox et al. 1973).
  double accept = 0.999;
  // The typicality below which the best match does not explain the results.
  double atypical = 0.001;
};

// The species the verdict rests on: the first candidate, or, when no species reaches 0.010,
// the one of the highest score (the first of them in database order).
int BestMatch(const ScoreTable& scores);
// The identification score of that species, as stored; 0 when there is no species.
float BestMatchScore(const ScoreTable& scores);

// Decided in this order: no test done; the best match's typicality (its logarithm given) below
// the atypical threshold; its score, as stored, at least the accept threshold; otherwise low
// discrimination.
Verdict DecideVerdict(const IsolateResults& results, const ScoreTable& scores,
                      double best_typicality_log, const VerdictThresholds& thresholds);

// "no results", "atypical", "identified", "low discrimination".
const char* VerdictText(Verdict verdict);

}  // namespace talvorx

#endif  // TALVORX_IDENT_VERDICT_H_
