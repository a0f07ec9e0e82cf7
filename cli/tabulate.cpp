/*
 * Reads the strain file, gathers the faults of parsing and of building the matrix into one sorted
 * list, and formats and writes the matrix only when that list is empty.
 */
#include "cli/tabulate.h"

#include <string>
#include <utility>

#include "db/database_file.h"
#include "run/run_end.h"
#include "table/strain_matrix.h"
#include "table/strain_table.h"
#include "text/utf8.h"

namespace talvorx {

namespace {

// Writes a line of a message: the names it holds come from the user and the table, so the
// terminal sees no control character of theirs.
void Say(std::FILE* file, const std::string& line) {
  // The line break is added after SafeText, so it is not treated as one of the text's own control
  // characters.
  const std::string shown = SafeText(line) + "\n";
  std::fwrite(shown.data(), 1, shown.size(), file);
}

}  // namespace

int TabulateStrains(Edition edition, const CommandLine& command_line, std::FILE* out,
                    std::FILE* err) {
  const std::string program = ProgramName(edition);
  const std::string& name = command_line.strains;
  const FileContents contents = ReadDatabaseFile(name);
  if (contents.fault) {
    Say(err, program + ": " + FaultKindText(contents.fault->kind) + ": " + name);
    return ToInt(ExitStatus::kDatabaseFile);
  }
  StrainReading reading = ReadStrainTable(contents.bytes);
  // Runs even when reading found faults, so one run reports both kinds; MatrixFaults must
  // therefore accept the table of a faulty reading.
  for (Fault& fault : MatrixFaults(reading.table, command_line.table_format)) {
    reading.faults.push_back(std::move(fault));
  }
  SortTableFaults(&reading.faults);
  if (!reading.faults.empty()) {
    for (const Fault& fault : reading.faults) Say(err, TableFaultLine(name, fault));
    const size_t count = reading.faults.size();
    Say(err, program + ": " + std::to_string(count) + (count == 1 ? " error" : " errors") + " in " +
                 name + ": nothing written");
    return ToInt(ExitStatus::kFailure);
  }
  const std::string table = StrainMatrixTable(reading.table, command_line.table_format);
  std::fwrite(table.data(), 1, table.size(), out);
  // A short write may surface only when the buffer is flushed; ferror also catches an error the
  // fwrite above already met.
  if (std::fflush(out) != 0 || std::ferror(out)) return ToInt(ExitStatus::kFailure);
  return ToInt(ExitStatus::kSuccess);
}

}  // namespace talvorx
