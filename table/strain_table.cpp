#include "table/strain_table.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "db/name_messages.h"
#include "table/cell_value.h"
#include "table/database_table.h"
#include "table/faults_in_test_cells.h"
#include "table/name_fault.h"
#include "table/name_guard.h"
#include "table/table_text.h"
#include "text/ascii.h"
#include "text/excerpt.h"

namespace talvorx {

namespace {

constexpr std::string_view kSpeciesHeading = "species";
constexpr std::string_view kStrainHeading = "strain";

bool IsNote(std::string_view cell) { return !cell.empty() && cell.front() == '#'; }

// The number of cells up to the last one that is not empty.
size_t UsedWidth(const TableRecord& record) {
  size_t width = record.cells.size();
  while (width > 0 && record.cells[width - 1].text.empty()) --width;
  return width;
}

enum class CellResult { kPositive, kNegative, kNotDone };

// What a cell under a test says of the strain, if it is a result at all.
std::optional<CellResult> ReadResult(std::string_view cell) {
  if (cell.empty()) return CellResult::kNotDone;
  const std::string key = CodeKey(cell);
  if (key == "+") return CellResult::kPositive;
  if (key == "-") return CellResult::kNegative;
  if (key == "0") return CellResult::kNotDone;
  return std::nullopt;
}

class StrainReader {
 public:
  // result holds the faults of the table's text, which the reader names by their tests.
  explicit StrainReader(StrainReading* result) : result_(*result), text_faults_(&result->faults) {}

  void ReadHeader(const TableRecord& header) {
    header_width_ = UsedWidth(header);
    result_.table.header_line = header.line;
    CheckHeading(header, 0, kSpeciesHeading);
    CheckHeading(header, 1, kStrainHeading);
    std::map<std::string, int> seen;  // name and column
    for (size_t k = 2; k < header_width_; ++k) {
      const TableCell& cell = header.cells[k];
      if (IsNote(cell.text)) continue;
      const int column = static_cast<int>(k) + 1;
      const std::string name(UnguardedName(cell.text));
      result_.table.test_names.push_back(name);
      result_.table.test_columns.push_back(column);
      if (!cell.closed) continue;  // its one fault is the quote's
      if (auto fault = TableNameFault(name, "test")) {
        Fault(cell.line, column, *fault);
      } else if (auto [first, added] = seen.emplace(name, column); !added) {
        Fault(cell.line, column,
              DuplicateNameMessage("test", SafeExcerpt(name), "in column", first->second));
      }
    }
    if (result_.table.test_names.empty()) Fault(header.line, 0, "no tests");
  }

  void ReadStrain(const TableRecord& row) {
    // A row may run on past the header with empty cells, as spreadsheets pad their rows; a
    // row whose last cell is a quote never closed ends there, and has that one fault.
    size_t width = row.cells.size();
    if (width >= header_width_) width = std::max(UsedWidth(row), header_width_);
    const bool cut_short = !row.cells.back().closed && width < header_width_;
    if (width != header_width_ && !cut_short) {
      Fault(row.line, 0,
            std::to_string(width) + (width == 1 ? " cell" : " cells") + " where the header has " +
                std::to_string(header_width_));
      return;
    }
    const TableCell& species_cell = row.cells[0];
    const std::string species_name(UnguardedName(species_cell.text));
    if (species_cell.closed) {  // else its one fault is the quote's
      if (auto fault = TableNameFault(species_name, "species")) {
        Fault(species_cell.line, 1, *fault);
      }
    }
    SpeciesStrains& species = Species(species_name);
    ++species.strains;
    if (row.cells.size() > 1) CheckStrainName(row.cells[1], species_name);
    for (size_t test = 0; test < result_.table.test_names.size(); ++test) {
      const int column = result_.table.test_columns[test];
      if (static_cast<size_t>(column) > row.cells.size()) break;
      const TableCell& cell = row.cells[static_cast<size_t>(column) - 1];
      text_faults_.NameByTest(cell, column, result_.table.test_names[test]);
      if (!cell.closed) continue;
      const std::optional<CellResult> result = ReadResult(cell.text);
      if (!result) {
        Fault(cell.line, column,
              InColumnOf(result_.table.test_names[test]) + "\"" + SafeExcerpt(cell.text) +
                  "\" is not a result (+, - or 0, or empty for not done)");
        continue;
      }
      if (*result == CellResult::kNotDone) continue;
      ++species.done[test];
      if (*result == CellResult::kPositive) ++species.positive[test];
    }
  }

 private:
  void Fault(int line, int column, std::string message) {
    result_.faults.push_back(TableFault(line, column, std::move(message)));
  }

  // The heading at index of the header must be expected, in any letter case.
  void CheckHeading(const TableRecord& header, size_t index, std::string_view expected) {
    std::string_view text;  // a heading that is not there reads as empty
    if (index < header.cells.size()) {
      if (!header.cells[index].closed) return;  // its one fault is the quote's
      text = header.cells[index].text;
    }
    if (SameIgnoringAsciiCase(text, expected)) return;
    Fault(header.line, static_cast<int>(index) + 1,
          "heading \"" + SafeExcerpt(text) + "\" where a table of strains has \"" +
              std::string(expected) + "\"");
  }

  // The species of that name, added when it is new.
  SpeciesStrains& Species(const std::string& name) {
    auto [found, added] = species_index_.emplace(name, result_.table.species.size());
    if (added) {
      SpeciesStrains& species = result_.table.species.emplace_back();
      species.name = name;
      species.done.assign(result_.table.test_names.size(), 0);
      species.positive.assign(result_.table.test_names.size(), 0);
    }
    return result_.table.species[found->second];
  }

  void CheckStrainName(const TableCell& cell, const std::string& species) {
    if (!cell.closed) return;
    const std::string strain(UnguardedName(cell.text));
    if (strain.empty()) {
      Fault(cell.line, 2, EmptyNameMessage("strain"));
      return;
    }
    auto [first, added] = strain_lines_.emplace(std::make_pair(species, strain), cell.line);
    if (added) return;
    Fault(cell.line, 2,
          "strain \"" + SafeExcerpt(strain) + "\" named twice for \"" + SafeExcerpt(species) +
              "\" (first on line " + std::to_string(first->second) + ")");
  }

  StrainReading& result_;
  size_t header_width_ = 0;
  std::map<std::string, size_t> species_index_;
  std::map<std::pair<std::string, std::string>, int> strain_lines_;  // species, strain: line
  // The text's faults not yet named by a test, by line and column: indexes into result_.faults.
  TextFaultsByTest text_faults_;
};

}  // namespace

StrainReading ReadStrainTable(std::string_view bytes) {
  const TableText text = ReadTableText(bytes);
  StrainReading result;
  result.faults = text.faults;
  // A text that cannot be read at all (not UTF-8) has that one fault, and no records.
  if (text.records.empty() && !text.faults.empty()) return result;
  StrainReader reader(&result);
  const bool has_header = ReadHeaderAndRows(
      text, [&](const TableRecord& record) { reader.ReadHeader(record); },
      [&](const TableRecord& record) { reader.ReadStrain(record); });
  AddTableSizeFaults(has_header, result.table.species.size(), result.table.test_names.size(),
                     "no strains", &result.faults);
  SortTableFaults(&result.faults);
  return result;
}

}  // namespace talvorx
