#include "table/database_table.h"

#include <algorithm>
#include <map>

#include "db/database_size.h"
#include "db/name_messages.h"
#include "table/faults_in_test_cells.h"
#include "table/name_fault.h"
#include "table/name_guard.h"
#include "table/table_text.h"
#include "text/excerpt.h"

namespace talvorx {

namespace {

bool IsNote(std::string_view cell) { return !cell.empty() && cell.front() == '#'; }

// The number of cells up to the last one that is not empty.
size_t UsedWidth(const TableRecord& record) {
  // Counts back from the end, so empty cells between filled ones still count.
  size_t width = record.cells.size();
  while (width > 0 && record.cells[width - 1].text.empty()) --width;
  return width;
}

// Whether a table of delimiter writes its percentages with decimal commas: where the comma is
// not the delimiter, as in the tables of the spreadsheets that write them so.
bool ReadsDecimalCommas(char delimiter) { return delimiter == ';' || delimiter == '\t'; }

class TableImporter {
 public:
  // result holds the faults of the table's text, which the importer names by their tests.
  TableImporter(const ImportRules& rules, char delimiter, TableImport* result)
      : rules_(rules),
        decimal_comma_(ReadsDecimalCommas(delimiter)),
        result_(*result),
        text_faults_(&result->faults) {}

  void ReadHeader(const TableRecord& header) {
    header_width_ = UsedWidth(header);
    std::map<std::string, int> seen;  // name and column
    for (size_t k = 1; k < header_width_; ++k) {
      const TableCell& cell = header.cells[k];
      if (IsNote(cell.text)) continue;
      const int column = static_cast<int>(k) + 1;
      const std::string name(UnguardedName(cell.text));
      test_columns_.push_back(k);
      result_.table.test_names.push_back(name);
      if (!cell.closed) continue;  // its one fault is the quote's
      if (auto fault = TableNameFault(name, "test")) {
        Fault(cell.line, column, *fault);
      } else if (auto [first, added] = seen.emplace(name, column); !added) {
        Fault(cell.line, column,
              DuplicateNameMessage("test", SafeExcerpt(name), "in column", first->second));
      }
    }
    if (test_columns_.empty()) Fault(header.line, 0, "no tests");
  }

  void ReadSpecies(const TableRecord& row) {
    NameTestsOfTextFaults(row);
    // A row may run on past the header with empty cells, as spreadsheets pad their rows.
    size_t width = row.cells.size();
    if (width >= header_width_) width = std::max(UsedWidth(row), header_width_);
    if (width != header_width_) {
      Fault(row.line, 0,
            std::to_string(width) + (width == 1 ? " cell" : " cells") + " where the header has " +
                std::to_string(header_width_));
      return;
    }
    const TableCell& cell = row.cells[0];
    const std::string name(UnguardedName(cell.text));
    result_.table.species_names.push_back(name);
    if (cell.closed) CheckSpeciesName(name, cell.line);  // else its one fault is the quote's
    for (size_t test = 0; test < test_columns_.size(); ++test) {
      result_.table.values.push_back(Value(row.cells[test_columns_[test]], test));
    }
  }

 private:
  void Fault(int line, int column, std::string message) {
    result_.faults.push_back(TableFault(line, column, std::move(message)));
  }

  // The fault of a species name on line, if it has one.
  void CheckSpeciesName(const std::string& name, int line) {
    if (auto fault = TableNameFault(name, "species")) {
      Fault(line, 1, *fault);
    } else if (auto [first, added] = species_lines_.emplace(name, line); !added) {
      Fault(line, 1, DuplicateNameMessage("species", SafeExcerpt(name), "on line", first->second));
    }
  }

  // A fault of cell, which is in test's column, named by the test's heading.
  void CellFault(const TableCell& cell, size_t test, std::string_view message) {
    Fault(cell.line, static_cast<int>(test_columns_[test]) + 1,
          InColumnOf(result_.table.test_names[test]).append(message));
  }

  // The text's faults in the cells of row under a test are named by that test's heading.
  void NameTestsOfTextFaults(const TableRecord& row) {
    for (size_t test = 0; test < test_columns_.size(); ++test) {
      const size_t k = test_columns_[test];
      if (k >= row.cells.size()) break;
      text_faults_.NameByTest(row.cells[k], static_cast<int>(k) + 1,
                              result_.table.test_names[test]);
    }
  }

  // The value of the cell in test's column, held within the bounds; 0 after a fault. A message
  // quotes the cell as SafeExcerpt shows it; a cell whose quote is never closed holds the rest
  // of the text, and has the quote's fault alone.
  int Value(const TableCell& cell, size_t test) {
    if (!cell.closed) return 0;
    std::optional<int> value;
    if (cell.text.empty()) {
      value = rules_.missing;
      if (!value) CellFault(cell, test, "empty cell (--missing PERCENT says what it means)");
    } else if (auto percentage = ParsePercentage(cell.text, decimal_comma_)) {
      if (WithinPercentRange(*percentage)) {
        value = ScaleHundredths(*percentage);
      } else {
        CellFault(cell, test, "percentage " + SafeExcerpt(cell.text) + " outside 0 to 100");
      }
    } else {
      value = rules_.codes.Find(cell.text);
      if (!value) {
        CellFault(cell, test,
                  "unknown code \"" + SafeExcerpt(cell.text) +
                      "\" (--code SYMBOL=PERCENT says what it stands for)");
      }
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
  TextFaultsByTest text_faults_;
};

}  // namespace

bool ReadHeaderAndRows(const TableText& text, const std::function<void(const TableRecord&)>& header,
                       const std::function<void(const TableRecord&)>& row) {
  bool has_header = false;
  for (const TableRecord& record : text.records) {
    if (IsEmptyRecord(record) || IsNoteRecord(record)) continue;
    if (has_header) {
      row(record);
    } else {
      header(record);
      has_header = true;
    }
  }
  return has_header;
}

void AddTableSizeFaults(bool has_header, size_t species, size_t tests, const char* no_species,
                        std::vector<Fault>* faults) {
  if (!has_header) faults->push_back(TableFault(0, 0, "no tests"));
  if (species == 0) {
    faults->push_back(TableFault(0, 0, no_species));
  } else if (species > static_cast<size_t>(kLargestSpeciesCount)) {
    faults->push_back(TableFault(0, 0,
                                 std::to_string(species) + " species, more than the " +
                                     std::to_string(kLargestSpeciesCount) + " a database holds"));
  } else if (tests > static_cast<size_t>(kLargestTestCount)) {
    faults->push_back(TableFault(0, 0,
                                 std::to_string(tests) + " tests, more than the " +
                                     std::to_string(kLargestTestCount) + " a database holds"));
  } else if (ValueCountOf(static_cast<int64_t>(species), static_cast<int64_t>(tests)) >
             kLargestValueCount) {
    faults->push_back(TableFault(0, 0,
                                 std::to_string(species) + " species x " + std::to_string(tests) +
                                     " tests make " + std::to_string(species * tests) +
                                     " values, more than the " +
                                     std::to_string(kLargestValueCount) + " a database holds"));
  }
}

TableImport ReadDatabaseTable(std::string_view bytes, const ImportRules& rules) {
  const TableText text = ReadTableText(bytes);
  TableImport result;
  result.faults = text.faults;
  // A text that cannot be read at all (not UTF-8) has that one fault, and no records.
  if (text.records.empty() && !text.faults.empty()) return result;
  TableImporter importer(rules, text.delimiter, &result);
  const bool has_header = ReadHeaderAndRows(
      text, [&](const TableRecord& record) { importer.ReadHeader(record); },
      [&](const TableRecord& record) { importer.ReadSpecies(record); });
  AddTableSizeFaults(has_header, result.table.species_names.size(), result.table.test_names.size(),
                     "no species", &result.faults);
  // In the order of the file; the faults of the whole table last.
  SortTableFaults(&result.faults);
  return result;
}

}  // namespace talvorx
