// An isolate identified: its scores, the typicality of the species they name and the verdict.
// Every front end that gives a verdict identifies an isolate here.
#ifndef TALVORX_IDENT_IDENTIFICATION_H_
#define TALVORX_IDENT_IDENTIFICATION_H_

#include <vector>

#include "ident/isolate_results.h"
#include "ident/next_tests.h"
#include "ident/score.h"
#include "ident/score_table.h"
#include "ident/verdict.h"

namespace talvorx {

struct Identification {
  ScoreTable scores;
  // The natural logarithm of the typicality of each candidate, in rank order; with no candidate,
  // of the best match alone.
  std::vector<double> typicality_logs;
  Verdict verdict = Verdict::kNoResults;
  // The next tests to do, best first, when they were asked for.
  std::vector<NextTest> next_tests;
};

// Scores isolate and decides its verdict.
Identification Identify(const IsolateScorer& scorer, const IsolateResults& results,
                        const VerdictThresholds& thresholds);

}  // namespace talvorx

#endif  // TALVORX_IDENT_IDENTIFICATION_H_
