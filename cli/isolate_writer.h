// The writer of each of identify's formats: the dialogue's report of report/, or one of the
// records of record/.
#ifndef TALVORX_CLI_ISOLATE_WRITER_H_
#define TALVORX_CLI_ISOLATE_WRITER_H_

#include <memory>

#include "db/group_database.h"
#include "edition/edition.h"
#include "record/isolate_writer.h"
#include "record/output_format.h"
#include "record/record_context.h"

namespace talvorx {

// A writer of format for database (which must outlive it).
std::unique_ptr<IsolateWriter> MakeIsolateWriter(OutputFormat format, const GroupDatabase& database,
                                                 Edition edition, const RecordContext& context);

}  // namespace talvorx

#endif  // TALVORX_CLI_ISOLATE_WRITER_H_
