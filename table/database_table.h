// DatabaseTable is a group database read from a spreadsheet table: row 1 a corner cell and the
// test names, each further row a species name and one cell per test. ReadDatabaseTable reads it
// and reports every fault of the table, not only the first.
#ifndef TALVORX_TABLE_DATABASE_TABLE_H_
#define TALVORX_TABLE_DATABASE_TABLE_H_

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/probability_scale.h"
#include "table/cell_value.h"
#include "table/table_fault.h"
#include "table/table_text.h"

namespace talvorx {

// The top of the probability scale in hundredths: 1000 stands for 10.00.
inline constexpr int kScaleTopHundredths = static_cast<int>(kScaleTop * 100);
// The bound values are held within unless the import says otherwise: 0.10 to 9.90.
inline constexpr int kDefaultBoundHundredths = 10;

struct ImportRules {
  CodeTable codes;
  // Values are held within bound to kScaleTopHundredths - bound hundredths.
  int bound = kDefaultBoundHundredths;
  // What an empty cell stands for, in hundredths; an empty cell is a fault without it.
  std::optional<int> missing;
};

struct DatabaseTable {
  std::vector<std::string> species_names;
  std::vector<std::string> test_names;
  std::vector<int> values;  // hundredths of the scale, species by species
};

struct TableImport {
  DatabaseTable table;
  std::vector<Fault> faults;  // in the order of the file; the table is good when empty
};

// Hands a table's header, its first record that is neither empty nor a note, to header and each
// further such record to row. Returns whether there was a header.
bool ReadHeaderAndRows(const TableText& text, const std::function<void(const TableRecord&)>& header,
                       const std::function<void(const TableRecord&)>& row);

// The faults of a table's size, added to faults: no header ("no tests"), no species (the words
// no_species), more species than kLargestSpeciesCount, more tests than kLargestTestCount or
// more values than kLargestValueCount ("70000 species x 40000 tests make 2800000000 values,
// more than the 2147483647 ...").
void AddTableSizeFaults(bool has_header, size_t species, size_t tests, const char* no_species,
                        std::vector<Fault>* faults);

// Besides the reading of ReadTableText: empty rows are skipped, and so are the user's notes, a
// row whose first cell starts with "#" and a column whose heading starts with "#". The header's
// empty cells at its end do not count, and a row may have empty cells beyond the header's. The
// names, the header's test names and each row's first cell, lose the guard UnguardedName takes
// off; the values keep theirs. In a table of semicolons or tabs a percentage may have a decimal
// comma. A fault of a cell under a test names the test's heading first; a text that is not
// UTF-8 is its one fault.
TableImport ReadDatabaseTable(std::string_view bytes, const ImportRules& rules);

}  // namespace talvorx

#endif  // TALVORX_TABLE_DATABASE_TABLE_H_
