// The import subcommand: a spreadsheet table becomes the three files of a group database, under
// a prefix of the user's or as a catalogue row. Nothing is written unless the whole table is
// good; what is written is then checked as check checks it.
#ifndef TALVORX_CLI_IMPORT_H_
#define TALVORX_CLI_IMPORT_H_

#include <cstdio>

#include "cli/options.h"
#include "edition/edition.h"
#include "table/file_replacement.h"

namespace talvorx {

// Writes the names of the files written and the check of them to out, the table's faults and
// every refusal to err. Another import into the same folder is refused at once; the files of one
// there that did not finish are put back first. Returns 0 when the files were written (1 should
// their check find an error), 1 for faults in the table, 2 when a file cannot be read or written,
// is there already without --force, would change what another catalogue row reads, or another
// import holds the folder, 5 when the files were written but their summary could not be.
// hooks reach the replacement of the files (the tests stop it part-way).
int ImportTable(Edition edition, const CommandLine& command_line, std::FILE* out, std::FILE* err,
                const ReplacementHooks& hooks = {});

}  // namespace talvorx

#endif  // TALVORX_CLI_IMPORT_H_
