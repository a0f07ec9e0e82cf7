// The fourth section of the evaluation: isolates drawn at random from each species' row and
// identified, counted by what they were called. The draws depend on the seed alone.
#ifndef TALVORX_EVALUATE_DRAWN_ISOLATES_H_
#define TALVORX_EVALUATE_DRAWN_ISOLATES_H_

#include <cstdint>
#include <random>

#include "db/group_database.h"
#include "evaluate/evaluation.h"
#include "ident/isolate_results.h"
#include "ident/score.h"

namespace talvorx {

// The uniform number in [0, 1) the generator's output x stands for: (x >> 11) 2^-53.
constexpr double UnitDraw(uint64_t x) { return double(x >> 11) * 0x1p-53; }

// One isolate of species (from 1) into *isolate: every test done, in test order, "+" when the
// generator's next UnitDraw is below the test's PositiveChance.
void DrawIsolate(const GroupDatabase& database, int species, std::mt19937_64* generator,
                 IsolateResults* isolate);

// settings.samples isolates a species, drawn from one std::mt19937_64 seeded with settings.seed
// in the order species, isolate, test, and identified on settings.jobs threads: the counts do not
// depend on the number of threads.
SelfTest RunSelfTest(const GroupDatabase& database, const IsolateScorer& scorer,
                     const EvaluationSettings& settings);

}  // namespace talvorx

#endif  // TALVORX_EVALUATE_DRAWN_ISOLATES_H_
