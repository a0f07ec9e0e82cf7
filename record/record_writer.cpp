/*
 * Chooses the class that writes isolates in the requested format and passes its ownership to the
 * caller.
 */
#include "record/record_writer.h"

#include "record/json_writer.h"
#include "record/table_writer.h"

namespace talvorx {

std::unique_ptr<IsolateWriter> MakeRecordWriter(OutputFormat format, const GroupDatabase& database,
                                                Edition edition, const RecordContext& context) {
  switch (format) {
    case OutputFormat::kCsv:
    case OutputFormat::kTsv:
      return std::make_unique<TableWriter>(database, edition, format, context.next_tests > 0);
    case OutputFormat::kJson:
      return std::make_unique<JsonWriter>(database, edition, context);
    // The report has no record writer, so callers must check for null before using the result.
    case OutputFormat::kReport:
      break;
  }
  return nullptr;
}

}  // namespace talvorx
