// The diagnosis report of one identification: the opening, the ranked candidates with their
// scores, the results that disagree with the best match and the evaluation of the tests not done.
#ifndef TALVORX_IDENT_DIAGNOSIS_REPORT_H_
#define TALVORX_IDENT_DIAGNOSIS_REPORT_H_

#include "session/context.h"

namespace talvorx {

// The bell, the end of the current line and the column heading; written while the isolate is
// scored, before the scores are normalised.
void PrintReportOpening(SessionContext& context);

// The ranked table, the pause, the disagreeing results and, when asked for, the missing-test
// evaluation. Sets context.best_match_name to the first-ranked species. With no candidate it
// writes one line saying so after the pause and leaves best_match_name as it was.
void PrintDiagnosis(SessionContext& context);

// The line written instead of the disagreeing results when no species is a candidate.
inline constexpr const char* kNoCandidateLine =
    "*NO SPECIES REACHES AN IDENTIFICATION SCORE OF 0.010*";

}  // namespace talvorx

#endif  // TALVORX_IDENT_DIAGNOSIS_REPORT_H_
