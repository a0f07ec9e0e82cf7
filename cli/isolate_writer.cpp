/*
 * Picks by output format which maker builds the isolate writer, which the caller then owns.
 */
#include "cli/isolate_writer.h"

#include "record/record_writer.h"
#include "report/report_writer.h"

namespace talvorx {

std::unique_ptr<IsolateWriter> MakeIsolateWriter(OutputFormat format, const GroupDatabase& database,
                                                 Edition edition, const RecordContext& context) {
  if (format == OutputFormat::kReport) {
    return MakeReportWriter(database, edition, context);
  }
  // Every format but kReport lands here, a newly added one included.
  return MakeRecordWriter(format, database, edition, context);
}

}  // namespace talvorx
