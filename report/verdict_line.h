// The line identify's report ends each isolate with: its verdict, with the number that decided it
// and the threshold in force, so that two scores both shown as 0.999 say why they differ.
#ifndef TALVORX_REPORT_VERDICT_LINE_H_
#define TALVORX_REPORT_VERDICT_LINE_H_

#include <string>

#include "ident/identification.h"
#include "ident/verdict.h"

namespace talvorx {

// "Verdict: identified (score 1, at least 0.999)",
// "Verdict: low discrimination (score 0.99868286, below 0.999)",
// "Verdict: atypical (typicality 5.2e-05, below 0.001)" or "Verdict: no results", without a line
// end: the best match's score in the shortest digits of its single-precision value, its
// typicality as the records write it, the thresholds in their shortest digits.
std::string VerdictLine(const Identification& identification, const VerdictThresholds& thresholds);

}  // namespace talvorx

#endif  // TALVORX_REPORT_VERDICT_LINE_H_
