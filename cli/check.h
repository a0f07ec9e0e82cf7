// The check subcommand: reads a database as identify would and lists every problem of its files
// in the compiler form, then a summary.
#ifndef TALVORX_CLI_CHECK_H_
#define TALVORX_CLI_CHECK_H_

#include <cstdio>
#include <vector>

#include "check/database_check.h"
#include "cli/options.h"
#include "edition/edition.h"

namespace talvorx {

// Writes the findings and the summary to out, a file that cannot be read to err. Returns 0 when
// no error was found, 1 when one was, 2 when a file cannot be read.
int CheckDatabase(Edition edition, const CommandLine& command_line, std::FILE* out, std::FILE* err);

// Checks files that have been read and writes the findings, then the notes of extra_notes, and
// the summary line to out, as check does. Returns 0 when no error was found, 1 when one was.
int WriteCheckReport(const CheckInput& input, std::FILE* out,
                     const std::vector<Finding>& extra_notes = {});

}  // namespace talvorx

#endif  // TALVORX_CLI_CHECK_H_
