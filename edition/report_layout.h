// ReportLayout is where the two editions' diagnosis reports differ, as data: the bells of the
// opening and the columns of the identification score and its heading. Whether the perfect score
// shows is HasPerfectScore (edition/edition.h).
#ifndef TALVORX_EDITION_REPORT_LAYOUT_H_
#define TALVORX_EDITION_REPORT_LAYOUT_H_

#include "edition/edition.h"

namespace talvorx {

struct ReportLayout {
  int opening_bells;         // bells that open the report
  int score_column;          // the "#.###" field of the ranked table starts here
  int score_heading_column;  // the heading "**IDENTIFICATION SCORE**" starts here
};

ReportLayout ReportLayoutFor(Edition edition);

}  // namespace talvorx

#endif  // TALVORX_EDITION_REPORT_LAYOUT_H_
