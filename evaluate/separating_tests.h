// The first two sections of the evaluation: each test's separation value and the pairs of
// species it separates, the short diagnostic set chosen from them and the pairs no test separates.
#ifndef TALVORX_EVALUATE_SEPARATING_TESTS_H_
#define TALVORX_EVALUATE_SEPARATING_TESTS_H_

#include <vector>

#include "db/group_database.h"
#include "evaluate/evaluation.h"
#include "ident/positive_chance.h"

namespace talvorx {

// Fills the tests (best first: the higher separation value, ties in file order), the diagnostic
// set and the unseparated pairs of *evaluation. The pairs go by SeparationSign on the values as
// the report shows them, as the check's do.
void EvaluateSeparation(const GroupDatabase& database, Evaluation* evaluation);

}  // namespace talvorx

#endif  // TALVORX_EVALUATE_SEPARATING_TESTS_H_
