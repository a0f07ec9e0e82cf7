/*
 * Writes the report's column heading and ends the line; Edition::kTalvorx gets two titles, any
 * other edition a third for the perfect score.
 */
#include "report/report_heading.h"

namespace talvorx {

void PrintReportHeading(Console& console, Edition edition) {
  if (edition == Edition::kTalvorx) {
    console.Blanks(3);
    console.Print("**COMPUTER DIAGNOSIS**");
    console.Blanks(15);
    console.Print("**IDENTIFICATION SCORE**");
  } else {
    console.Print("   **COMPUTER DIAGNOSIS**      **IDENTIFICATION SCORE**     **PERFECT SCORE**");
  }
  console.EndLine();
}

}  // namespace talvorx
