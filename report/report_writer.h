// The dialogue's report as one of identify's formats: each isolate's report without the bells
// and the pause, section E always included, then its verdict line (and, when asked for, the next
// tests); an empty line between two.
#ifndef TALVORX_REPORT_REPORT_WRITER_H_
#define TALVORX_REPORT_REPORT_WRITER_H_

#include <memory>

#include "db/group_database.h"
#include "edition/edition.h"
#include "ident/verdict.h"
#include "record/isolate_writer.h"
#include "record/record_context.h"

namespace talvorx {

// A writer of the report for database (which must outlive it), its verdicts decided by the
// context's thresholds; the prior's file, when there is one, is named under the heading.
std::unique_ptr<IsolateWriter> MakeReportWriter(const GroupDatabase& database, Edition edition,
                                                const RecordContext& context);

}  // namespace talvorx

#endif  // TALVORX_REPORT_REPORT_WRITER_H_
