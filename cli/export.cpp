#include "cli/export.h"

#include <string>

#include "run/run_end.h"
#include "source/database_source.h"
#include "table/table_export.h"

namespace talvorx {

int ExportDatabase(Edition edition, const CommandLine& command_line, std::FILE* out,
                   std::FILE* err) {
  OpenedDatabase opened;
  if (auto fault = OpenDatabase(ChosenDatabase(command_line), edition, false, &opened)) {
    std::fprintf(err, "%s: %s\n", ProgramName(edition), fault->c_str());
    return ToInt(ExitStatus::kDatabaseFile);
  }
  // Written by its length: a NUL in a name must not cut off the species after it.
  const std::string table = ExportTable(opened.database, command_line.table_format);
  std::fwrite(table.data(), 1, table.size(), out);
  if (std::fflush(out) != 0 || std::ferror(out)) return ToInt(ExitStatus::kFailure);
  return ToInt(ExitStatus::kSuccess);
}

}  // namespace talvorx
