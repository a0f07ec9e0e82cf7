/*
 * Loads the database through LoadNamedDatabase and writes it as one table in the chosen format; a
 * load fault goes to err and leaves out untouched.
 */
#include "cli/export.h"

#include "cli/database_source.h"
#include "run/run_end.h"
#include "table/table_export.h"

namespace talvorx {

int ExportDatabase(Edition edition, const CommandLine& command_line, std::FILE* out,
                   std::FILE* err) {
  GroupDatabase database;
  if (auto fault = LoadNamedDatabase(command_line, edition, &database)) {
    std::fprintf(err, "%s: %s\n", ProgramName(edition), fault->c_str());
    return ToInt(ExitStatus::kDatabaseFile);
  }
  std::fputs(ExportTable(database, command_line.table_format).c_str(), out);
  return ToInt(ExitStatus::kSuccess);
}

}  // namespace talvorx
