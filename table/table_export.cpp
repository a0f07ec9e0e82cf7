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

std::string PercentText(float value) { return ShortestDigitsShifted(value, 1); }

std::string ExportTable(const GroupDatabase& database, TableFormat format) {
  const char delimiter = format == TableFormat::kCsv ? ',' : '\t';
  const char* line_end = format == TableFormat::kCsv ? "\r\n" : "\n";
  const QuotingRule& cell = format == TableFormat::kCsv ? kCsvCell : kTsvCell;
  std::string table = "species";
  for (int j = 1; j <= database.test_count; ++j) {
    table += delimiter;
    table += QuotedField(GuardedName(database.UnpaddedTestName(j)), cell);
  }
  table += line_end;
  for (int i = 1; i <= database.species_count; ++i) {
    table += QuotedField(GuardedName(database.SpeciesName(i)), cell);
    for (int j = 1; j <= database.test_count; ++j) {
      table += delimiter;
      table += PercentText(database.probabilities.Get(i, j));
    }
    table += line_end;
  }
  return table;
}

}  // namespace talvorx
