/*
 * Writes counted strains as a table of percentages that import can read back. PositiveTenths and
 * TenthsText make each percentage, from counts to whole tenths to text, without floating point.
 * StrainMatrixTable does not report names that the format cannot hold, so MatrixFaults has to be
 * asked for the same table and format.
 */
#include "table/strain_matrix.h"

namespace talvorx {

int PositiveTenths(int positive, int done) {
  // 1000 * positive / done to the nearest whole number, a half going up: all in integers, so
  // that no binary fraction decides which way a half goes.
  const long long twice_done = 2LL * done;
  // 1 of 16 gives (2000 + 16) / 32 = 63. 2000LL widens the product before it could overflow an
  // int.
  return static_cast<int>((2000LL * positive + done) / twice_done);
}

std::string TenthsText(int tenths) {
  std::string text = std::to_string(tenths / 10);
  if (tenths % 10 != 0) {
    text += '.';
    text += static_cast<char>('0' + tenths % 10);
  }
  return text;
}

std::vector<Fault> MatrixFaults(const StrainTable& table, TableFormat format) {
  std::vector<Fault> faults;
  if (format != TableFormat::kCsv) return faults;
  for (size_t test = 0; test < table.test_names.size(); ++test) {
    if (table.test_names[test].find(';') == std::string::npos) continue;
    faults.push_back(TableFault(table.header_line, table.test_columns[test],
                                "test name holds a semicolon, which import takes for the "
                                "delimiter of a csv table (--format tsv writes it)"));
  }
  return faults;
}

std::string StrainMatrixTable(const StrainTable& table, TableFormat format) {
  const char delimiter = TableDelimiter(format);
  const char* line_end = TableLineEnd(format);
  std::string text = "species";
  for (const std::string& test : table.test_names) {
    text += delimiter;
    text += NameCell(test, format);
  }
  text += delimiter;
  text += "#strains";
  text += line_end;
  for (const SpeciesStrains& species : table.species) {
    text += NameCell(species.name, format);
    for (size_t test = 0; test < table.test_names.size(); ++test) {
      text += delimiter;
      // The delimiter is already written, so a test that no strain had done leaves an empty cell
      // and the columns stay aligned. The check also keeps PositiveTenths from dividing by 0.
      if (species.done[test] > 0) {
        text += TenthsText(PositiveTenths(species.positive[test], species.done[test]));
      }
    }
    text += delimiter;
    text += std::to_string(species.strains);
    text += line_end;
  }
  return text;
}

}  // namespace talvorx
