// The loops over species that the scorer runs for every isolate, in two builds: the baseline for
// every x86-64 processor and one for the processors that report AVX2; both give the same bits.
#ifndef TALVORX_IDENT_SCORING_PATH_H_
#define TALVORX_IDENT_SCORING_PATH_H_

#include <cstddef>
#include <string_view>

namespace talvorx {

enum class ScoringPath { kBaseline, kAvx2 };

// Whether this processor can run path (the baseline always).
bool ProcessorRuns(ScoringPath path);
// The fastest path this processor runs, asked of the processor once.
ScoringPath FastestScoringPath();
// "baseline" or "avx2".
std::string_view ScoringPathName(ScoringPath path);

// sums[i] becomes sums[i] + logs[i], evaluated in double and rounded to single precision, for i
// from 0 to count - 1.
void AddLogs(ScoringPath path, const double* logs, size_t count, float* sums);
// The same step into two columns at once: first[i] and second[i] both take logs[i].
void AddLogsToBoth(ScoringPath path, const double* logs, size_t count, float* first, float* second);

}  // namespace talvorx

#endif  // TALVORX_IDENT_SCORING_PATH_H_
