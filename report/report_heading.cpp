/*
 * Writes the column headings at the position the edition's layout gives.
 */
#include "report/report_heading.h"

#include "edition/report_layout.h"

namespace talvorx {

void PrintReportHeading(Console& console, Edition edition) {
  const ReportLayout layout = ReportLayoutFor(edition);
  console.Print("   **COMPUTER DIAGNOSIS**");
  console.TabTo(layout.score_heading_column);
  console.Print("**IDENTIFICATION SCORE**");
  // PrintRankedTable tests the same condition, so heading and column appear together.
  if (HasPerfectScore(edition)) {
    console.Blanks(5);
    console.Print("**PERFECT SCORE**");
  }
  console.EndLine();
}

}  // namespace talvorx
