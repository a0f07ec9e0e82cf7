/*
 * Scores each species' typical profile against the database, then walks the ranking once for that
 * species' own place and the best-placed other species.
 */
#include "evaluate/typical_outcomes.h"

#include "check/typical_profile.h"
#include "ident/report_findings.h"

namespace talvorx {

std::vector<TypicalOutcome> IdentifyTypicalProfiles(const GroupDatabase& database,
                                                    const IsolateScorer& scorer) {
  std::vector<TypicalOutcome> outcomes;
  IsolateResults typical;
  for (int i = 1; i <= database.species_count; ++i) {
    FormTypicalProfile(database, i, &typical);
    const ScoreTable scores = scorer.Score(typical);
    const std::vector<int> ranked = RankedSpecies(database, scores);
    TypicalOutcome outcome;
    outcome.species = i;
    for (size_t k = 0; k < ranked.size(); ++k) {
      // Row k + 1 is taken as the score of ranked[k], so both must keep one order.
      const float score = scores.Row(static_cast<int>(k) + 1).score;
      if (ranked[k] == i) {
        outcome.rank = static_cast<int>(k) + 1;
        outcome.typical_score = score;
      } else if (outcome.next_species == 0) {
        // Set once, as species numbers start at 1: the runner-up when i leads, otherwise the
        // leader.
        outcome.next_species = ranked[k];
        outcome.next_score = score;
      }
    }
    outcomes.push_back(outcome);
  }
  return outcomes;
}

}  // namespace talvorx
