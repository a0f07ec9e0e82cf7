#include "table/database_table.h"

#include <algorithm>
#include <climits>
#include <map>

#include "db/name_messages.h"
#include "table/table_text.h"
#include "text/byte_order_mark.h"
#include "text/utf8.h"

namespace talvorx {

namespace {

bool IsNote(std::string_view cell) { return !cell.empty() && cell.front() == '#'; }

// The number of cells up to the last one that is not empty.
size_t UsedWidth(const TableRecord& record) {
  size_t width = record.cells.size();
  while (width > 0 && record.cells[width - 1].text.empty()) --width;
  return width;
}

// The fault of a name the database files cannot hold, if any; kind is "species" or "test".
std::optional<std::string> NameFault(std::string_view name, const std::string& kind) {
  if (name.empty()) return EmptyNameMessage(kind);
  if (name.find('"') != std::string_view::npos) {
    return kind + " name holds a double quote, which the database files cannot hold";
  }
  if (HoldsControlCharacter(name)) return kind + " name holds a control character";
  // The files' readers take it for the mark of a file's encoding.
  if (StartsWithByteOrderMark(name)) {
    return kind + " name begins with a byte order mark, which the database files cannot hold";
  }
  return std::nullopt;
}

class TableImporter {
 public:
  TableImporter(const ImportRules& rules, char delimiter, TableImport* result)
      : rules_(rules), decimal_comma_(delimiter == ';'), result_(*result) {}

  void ReadHeader(const TableRecord& header) {
    header_width_ = UsedWidth(header);
    std::map<std::string, int> seen;  // name and column
    for (size_t k = 1; k < header_width_; ++k) {
      const TableCell& cell = header.cells[k];
      if (IsNote(cell.text)) continue;
      const int column = static_cast<int>(k) + 1;
      test_columns_.push_back(k);
      result_.table.test_names.push_back(cell.text);
      if (auto fault = NameFault(cell.text, "test")) {
        Fault(cell.line, column, *fault);
      } else if (auto [first, added] = seen.emplace(cell.text, column); !added) {
        Fault(cell.line, column,
              DuplicateNameMessage("test", cell.text, "in column", first->second));
      }
    }
    if (test_columns_.empty()) Fault(header.line, 0, "no tests");
  }

  void ReadSpecies(const TableRecord& row) {
    // A row may run on past the header with empty cells, as spreadsheets pad their rows.
    size_t width = row.cells.size();
    if (width >= header_width_) width = std::max(UsedWidth(row), header_width_);
    if (width != header_width_) {
      Fault(row.line, 0,
            std::to_string(width) + (width == 1 ? " cell" : " cells") + " where the header has " +
                std::to_string(header_width_));
      return;
    }
    const TableCell& name = row.cells[0];
    result_.table.species_names.push_back(name.text);
    if (auto fault = NameFault(name.text, "species")) {
      Fault(name.line, 1, *fault);
    } else if (auto [first, added] = species_lines_.emplace(name.text, name.line); !added) {
      Fault(name.line, 1, DuplicateNameMessage("species", name.text, "on line", first->second));
    }
    for (const size_t k : test_columns_) {
      result_.table.values.push_back(Value(row.cells[k], static_cast<int>(k) + 1));
    }
  }

 private:
  void Fault(int line, int column, std::string message) {
    result_.faults.push_back({line, column, std::move(message)});
  }

  // The cell's value held within the bounds; 0 after a fault.
  int Value(const TableCell& cell, int column) {
    std::optional<int> value;
    if (cell.text.empty()) {
      value = rules_.missing;
      if (!value) Fault(cell.line, column, "empty cell (--missing PERCENT says what it means)");
    } else if (auto percentage = ParsePercentage(cell.text, decimal_comma_)) {
      if (WithinPercentRange(*percentage)) {
        value = ScaleHundredths(*percentage);
      } else {
        Fault(cell.line, column, "percentage " + cell.text + " outside 0 to 100");
      }
    } else {
      value = rules_.codes.Find(cell.text);
      if (!value) Fault(cell.line, column, "unknown code \"" + cell.text + "\"");
    }
    if (!value) return 0;
    return std::clamp(*value, rules_.bound, kScaleTopHundredths - rules_.bound);
  }

  const ImportRules& rules_;
  const bool decimal_comma_;
  TableImport& result_;
  size_t header_width_ = 0;
  std::vector<size_t> test_columns_;  // the header's cells that name tests
  std::map<std::string, int> species_lines_;
};

}  // namespace

TableImport ReadDatabaseTable(std::string_view bytes, const ImportRules& rules) {
  const TableText text = ReadTableText(bytes);
  TableImport result;
  result.faults = text.faults;
  TableImporter importer(rules, text.delimiter, &result);
  bool has_header = false;
  for (const TableRecord& record : text.records) {
    if (IsEmptyRecord(record) || IsNoteRecord(record)) continue;
    if (!has_header) {
      importer.ReadHeader(record);
      has_header = true;
    } else {
      importer.ReadSpecies(record);
    }
  }
  if (!has_header) result.faults.push_back({0, 0, "no tests"});
  const size_t species = result.table.species_names.size();
  const size_t tests = result.table.test_names.size();
  if (species == 0) {
    result.faults.push_back({0, 0, "no species"});
  } else if (species * tests > static_cast<size_t>(kLargestTableValues)) {
    result.faults.push_back({0, 0,
                             std::to_string(species) + " species x " + std::to_string(tests) +
                                 " tests make " + std::to_string(species * tests) +
                                 " values, more than the " + std::to_string(kLargestTableValues) +
                                 " a database holds"});
  }
  // In the order of the file; the faults of the whole table last.
  std::stable_sort(result.faults.begin(), result.faults.end(),
                   [](const TableFault& a, const TableFault& b) {
                     const int a_line = a.line == 0 ? INT_MAX : a.line;
                     const int b_line = b.line == 0 ? INT_MAX : b.line;
                     return a_line != b_line ? a_line < b_line : a.column < b.column;
                   });
  return result;
}

}  // namespace talvorx
