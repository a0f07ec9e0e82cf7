// The diagnosis report of one identification: the opening, the ranked candidates with their
// scores, the results that disagree with the best match and the evaluation of the tests not done.
#ifndef TALVORX_REPORT_DIAGNOSIS_REPORT_H_
#define TALVORX_REPORT_DIAGNOSIS_REPORT_H_

#include <optional>
#include <string>

#include "console/console.h"
#include "db/group_database.h"
#include "edition/edition.h"
#include "ident/isolate_results.h"
#include "ident/score_table.h"

namespace talvorx {

// What the report reads besides the tables.
struct ReportOptions {
  // The evaluation of the tests not done (section E) is written.
  bool evaluate_missing_tests = false;
  // The pause after the ranked table waits for a key; without it one empty line stands there.
  bool pause = true;
};

// The bell(s), the end of the current line and the column heading; written while the isolate is
// scored, before the scores are normalised.
void PrintReportOpening(Console& console, Edition edition);

// The ranked table, the pause, the disagreeing results and, when asked for, the missing-test
// evaluation. Returns the first-ranked species' name. With no candidate it writes one line
// saying so after the pause and returns none.
std::optional<std::string> PrintDiagnosis(Console& console, const GroupDatabase& database,
                                          const IsolateResults& results, const ScoreTable& scores,
                                          Edition edition, const ReportOptions& options);

// The line written instead of the disagreeing results when no species is a candidate.
std::string NoCandidateLine();

}  // namespace talvorx

#endif  // TALVORX_REPORT_DIAGNOSIS_REPORT_H_
