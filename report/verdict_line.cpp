/*
 * Puts the verdict's text first, then in brackets the number and threshold that explain it. The
 * verdict is taken as already decided, so the thresholds passed in must be those it was decided
 * with, or the line contradicts itself.
 */
#include "report/verdict_line.h"

#include "ident/score.h"
#include "text/written_numbers.h"

namespace talvorx {

std::string VerdictLine(const Identification& identification, const VerdictThresholds& thresholds) {
  std::string line = std::string("Verdict: ") + VerdictText(identification.verdict);
  const std::string score = ShortestText(BestMatchScore(identification.scores));
  switch (identification.verdict) {
    case Verdict::kNoResults:
      return line;
    case Verdict::kAtypical: {
      // With no typicality at hand the logarithm falls back to 0, which stands for a typicality of
      // 1.
      const double typicality_log =
          identification.typicality_logs.empty() ? 0.0 : identification.typicality_logs.front();
      return line + " (typicality " + TypicalityText(typicality_log) + ", below " +
             ShortestText(thresholds.atypical) + ")";
    }
    case Verdict::kIdentified:
      return line + " (score " + score + ", at least " + ShortestText(thresholds.accept) + ")";
    case Verdict::kLowDiscrimination:
      break;
  }
  // Without candidates no score identifies, even one at or above an accept threshold below the
  // candidates' own.
  if (identification.scores.candidate_count == 0 &&
      double(BestMatchScore(identification.scores)) >= thresholds.accept) {
    // With a score of 0.008333333 and an accept threshold of 0.005, "below 0.005" would be untrue,
    // so the candidates' threshold is named instead.
    return line + " (score " + score + ", below " + std::string(kCandidateThresholdText) +
           ": no candidate)";
  }
  return line + " (score " + score + ", below " + ShortestText(thresholds.accept) + ")";
}

}  // namespace talvorx
