#include "table/table_export.h"

#include <string_view>

#include "text/number_text.h"

namespace talvorx {

namespace {

// The cell as the table writes it: in double quotes, "" for a quote, when it holds the
// delimiter, a quote, a line end or blanks at an end.
std::string Cell(std::string_view text, char delimiter) {
  const bool quoted =
      text.find_first_of(std::string{delimiter, '"', '\r', '\n'}) != std::string_view::npos ||
      (!text.empty() && (text.front() == ' ' || text.back() == ' '));
  if (!quoted) return std::string(text);
  std::string cell = "\"";
  for (const char c : text) {
    if (c == '"') cell += '"';
    cell += c;
  }
  return cell + "\"";
}

}  // namespace

std::string PercentText(float value) { return ShortestDigitsShifted(value, 1); }

std::string ExportTable(const GroupDatabase& database, TableFormat format) {
  const char delimiter = format == TableFormat::kCsv ? ',' : '\t';
  const char* line_end = format == TableFormat::kCsv ? "\r\n" : "\n";
  std::string table = "species";
  for (int j = 1; j <= database.test_count; ++j) {
    table += delimiter;
    table += Cell(database.UnpaddedTestName(j), delimiter);
  }
  table += line_end;
  for (int i = 1; i <= database.species_count; ++i) {
    table += Cell(database.SpeciesName(i), delimiter);
    for (int j = 1; j <= database.test_count; ++j) {
      table += delimiter;
      table += PercentText(database.probabilities.Get(i, j));
    }
    table += line_end;
  }
  return table;
}

}  // namespace talvorx
