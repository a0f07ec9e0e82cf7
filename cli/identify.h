// The identify subcommand: every isolate of a file (or of standard input) scored against one
// database and written as the report, csv or json, with the dialogue's own scoring and report.
#ifndef TALVORX_CLI_IDENTIFY_H_
#define TALVORX_CLI_IDENTIFY_H_

#include <cstdio>
#include <istream>
#include <string>

#include "cli/options.h"
#include "db/group_database.h"
#include "edition/edition.h"

namespace talvorx {

// Reads the isolates from in (named isolates_name in messages) and writes them to out; a line
// that does not fit is reported on err as "ISOLATES:LINE: what is wrong" and skipped. Returns
// the exit status: 0, or 1 when a line was skipped.
int IdentifyIsolates(const GroupDatabase& database, Edition edition, OutputFormat format,
                     std::istream& in, const std::string& isolates_name, std::FILE* out,
                     std::FILE* err);

}  // namespace talvorx

#endif  // TALVORX_CLI_IDENTIFY_H_
