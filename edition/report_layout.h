// ReportLayout is where the two editions' diagnosis reports differ: the bells of the opening,
// the heading line, the column of the identification score and whether the perfect score shows.
#ifndef TALVORX_EDITION_REPORT_LAYOUT_H_
#define TALVORX_EDITION_REPORT_LAYOUT_H_

#include "console/console.h"
#include "edition/edition.h"

namespace talvorx {

struct ReportLayout {
  int opening_bells;         // bells that open the report
  int score_column;          // the "#.###" field of the ranked table starts here
  bool shows_perfect_score;  // the third column of the ranked table
};

ReportLayout ReportLayoutFor(Edition edition);

// Writes the column heading line of the report and ends it. The cursor must be at column 1.
void PrintReportHeading(Console& console, Edition edition);

}  // namespace talvorx

#endif  // TALVORX_EDITION_REPORT_LAYOUT_H_
