#include "edition/report_layout.h"

namespace talvorx {

ReportLayout ReportLayoutFor(Edition edition) {
  switch (edition) {
    case Edition::kTalvorx2:
      return ReportLayout{1, 40, true};
    case Edition::kTalvorx:
      // Two columns only: the score moves right, under its heading in columns 41-64.
      return ReportLayout{3, 50, false};
  }
  return ReportLayout{1, 40, true};
}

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
