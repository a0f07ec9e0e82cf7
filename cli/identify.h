// The identify subcommand: every isolate of the isolate files (or of standard input) scored
// against one database and written as the report, csv or json, with the dialogue's own scoring.
#ifndef TALVORX_CLI_IDENTIFY_H_
#define TALVORX_CLI_IDENTIFY_H_

#include <cstdio>

#include "cli/identify_hooks.h"
#include "cli/isolate_input.h"
#include "db/group_database.h"
#include "edition/edition.h"
#include "record/output_format.h"
#include "record/record_context.h"

namespace talvorx {

// Reads the isolates from input and writes them to out; a line that does not fit is reported
// on err as "ISOLATES:LINE: what is wrong" and skipped. Stops at the first write to out that
// fails and at a file that cannot be read on. jobs threads score chunks of the input side by
// side (those that could be started, or the calling thread alone when none could); out
// receives the same bytes whatever their number, and the messages on err come in input order.
// Returns the exit status: 0; 1 when a line was skipped or a write failed; 2 when a file could
// not be read. Room that cannot be had, in any thread, is thrown from here as std::bad_alloc
// once every thread has ended; out then holds whole chunks of records, in order, and nothing
// after them.
int IdentifyIsolates(const GroupDatabase& database, Edition edition, OutputFormat format,
                     const RecordContext& context, IsolateInput& input, std::FILE* out,
                     std::FILE* err, int jobs = 1, const IdentifyHooks& hooks = {});

}  // namespace talvorx

#endif  // TALVORX_CLI_IDENTIFY_H_
