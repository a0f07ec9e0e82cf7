// The first two sections of the evaluation: each test's separation value and the pairs of
// species it separates, the short diagnostic set chosen from them and the pairs no test separates.
#ifndef TALVORX_EVALUATE_SEPARATING_TESTS_H_
#define TALVORX_EVALUATE_SEPARATING_TESTS_H_

#include <vector>

#include "db/group_database.h"
#include "evaluate/evaluation.h"

namespace talvorx {

// A value of the 0-10 scale as the evaluation's chance of "+": P / 10 in double, held within
// 0.001 and 0.999.
double PositiveChance(float probability);

// Fills the tests (best first: the higher separation value, ties in file order), the diagnostic
// set and the unseparated pairs of *evaluation. The pairs go by SeparationSign on the values as
// the report shows them, as the check's do.
void EvaluateSeparation(const GroupDatabase& database, Evaluation* evaluation);

}  // namespace talvorx

#endif  // TALVORX_EVALUATE_SEPARATING_TESTS_H_
