#include "table/table_export.h"

#include <string_view>

#include "table/name_guard.h"
#include "text/number_text.h"
#include "text/quoted_field.h"

namespace talvorx {

namespace {

// A cell is in quotes when it holds the delimiter, a quote or a line end, or when it starts or
// ends with a blank. A name is guarded from the spreadsheet's formulas before it is quoted.
constexpr QuotingRule kCsvCell{",\"\r\n", true};
constexpr QuotingRule kTsvCell{"\t\"\r\n", true};

}  // namespace

char TableDelimiter(TableFormat format) { return format == TableFormat::kCsv ? ',' : '\t'; }

const char* TableLineEnd(TableFormat format) { return format == TableFormat::kCsv ? "\r\n" : "\n"; }

std::string NameCell(std::string_view name, TableFormat format) {
  return QuotedField(GuardedName(name), format == TableFormat::kCsv ? kCsvCell : kTsvCell);
}

std::string PercentText(float value) { return ShortestDigitsShifted(value, 1); }

std::string ExportTable(const GroupDatabase& database, TableFormat format) {
  const char delimiter = TableDelimiter(format);
  const char* line_end = TableLineEnd(format);
  std::string table = "species";
  for (int j = 1; j <= database.test_count; ++j) {
    table += delimiter;
    table += NameCell(database.UnpaddedTestName(j), format);
  }
  table += line_end;
  for (int i = 1; i <= database.species_count; ++i) {
    table += NameCell(database.SpeciesName(i), format);
    for (int j = 1; j <= database.test_count; ++j) {
      table += delimiter;
      table += PercentText(database.probabilities.Get(i, j));
    }
    table += line_end;
  }
  return table;
}

}  // namespace talvorx
