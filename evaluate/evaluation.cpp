/*
 * Runs the sections of the evaluation in turn on one database; the typical isolates and the
 * self-test share one scorer, so both are scored by the same edition's rules.
 */
#include "evaluate/evaluation.h"

#include "evaluate/drawn_isolates.h"
#include "evaluate/separating_tests.h"
#include "evaluate/typical_outcomes.h"
#include "ident/score.h"

namespace talvorx {

Evaluation Evaluate(const GroupDatabase& database, Edition edition,
                    const EvaluationSettings& settings) {
  Evaluation evaluation;
  EvaluateSeparation(database, &evaluation);
  const IsolateScorer scorer(database, edition);
  evaluation.species = IdentifyTypicalProfiles(database, scorer);
  evaluation.self_test = RunSelfTest(database, scorer, settings);
  return evaluation;
}

}  // namespace talvorx
