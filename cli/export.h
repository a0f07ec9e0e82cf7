// The export subcommand: a group database, a catalogue row or three files of the user's own,
// read as identify reads it and written to standard output as a spreadsheet table.
#ifndef TALVORX_CLI_EXPORT_H_
#define TALVORX_CLI_EXPORT_H_

#include <cstdio>

#include "cli/options.h"
#include "edition/edition.h"

namespace talvorx {

// Writes the table to out, a database that cannot be read to err. Returns 0; 1 when out could
// not be written (the caller, who knows what out is, says so); 2 when the database cannot be read
// or a name of it holds a control character (the check's warning of the first such name to err).
int ExportDatabase(Edition edition, const CommandLine& command_line, std::FILE* out,
                   std::FILE* err);

}  // namespace talvorx

#endif  // TALVORX_CLI_EXPORT_H_
