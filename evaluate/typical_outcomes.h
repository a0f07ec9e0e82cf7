// The third section of the evaluation: each species' typical isolate, as the check forms it,
// identified by the one scorer, with its rank and the species that stands next to it.
#ifndef TALVORX_EVALUATE_TYPICAL_OUTCOMES_H_
#define TALVORX_EVALUATE_TYPICAL_OUTCOMES_H_

#include <vector>

#include "db/group_database.h"
#include "evaluate/evaluation.h"
#include "ident/score.h"

namespace talvorx {

// One outcome a species, in file order.
std::vector<TypicalOutcome> IdentifyTypicalProfiles(const GroupDatabase& database,
                                                    const IsolateScorer& scorer);

}  // namespace talvorx

#endif  // TALVORX_EVALUATE_TYPICAL_OUTCOMES_H_
