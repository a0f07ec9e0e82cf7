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
  // A name that holds a control character would reach a terminal or a spreadsheet as a command,
  // and import refuses it: no table of such a database is written.
  if (auto name = NameWithControlCharacters(opened)) {
    std::fprintf(err, "%s: %s (import refuses them): nothing written\n", ProgramName(edition),
                 name->c_str());
    return ToInt(ExitStatus::kDatabaseFile);
  }
  const std::string table = ExportTable(opened.database, command_line.table_format);
  std::fwrite(table.data(), 1, table.size(), out);
  if (std::fflush(out) != 0 || std::ferror(out)) return ToInt(ExitStatus::kFailure);
  return ToInt(ExitStatus::kSuccess);
}

}  // namespace talvorx
