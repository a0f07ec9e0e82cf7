// The column heading line of the diagnosis report, as each edition lays it out. The dialogue's
// report and `identify --format report` both write it from here.
#ifndef TALVORX_REPORT_REPORT_HEADING_H_
#define TALVORX_REPORT_REPORT_HEADING_H_

#include "console/console.h"
#include "edition/edition.h"

namespace talvorx {

// Writes the column heading line of the report and ends it. The cursor must be at column 1.
void PrintReportHeading(Console& console, Edition edition);

}  // namespace talvorx

#endif  // TALVORX_REPORT_REPORT_HEADING_H_
