// The writer of each record format, csv, tsv and json, for a database; the report, the other
// format identify knows, is written by the front ends through the report printer.
#ifndef TALVORX_RECORD_RECORD_WRITER_H_
#define TALVORX_RECORD_RECORD_WRITER_H_

#include <memory>

#include "db/group_database.h"
#include "edition/edition.h"
#include "record/isolate_writer.h"
#include "record/output_format.h"
#include "record/record_context.h"

namespace talvorx {

// A writer of format for database (which must outlive it); none for OutputFormat::kReport.
std::unique_ptr<IsolateWriter> MakeRecordWriter(OutputFormat format, const GroupDatabase& database,
                                                Edition edition, const RecordContext& context);

}  // namespace talvorx

#endif  // TALVORX_RECORD_RECORD_WRITER_H_
