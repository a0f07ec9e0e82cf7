// StrainTable is a lab's own strains counted species by species: for each test, how many strains
// had it done and how many of those were positive. ReadStrainTable reads the spreadsheet table
// of one strain a row and reports every fault of it, not only the first.
#ifndef TALVORX_TABLE_STRAIN_TABLE_H_
#define TALVORX_TABLE_STRAIN_TABLE_H_

#include <string>
#include <string_view>
#include <vector>

#include "table/table_fault.h"

namespace talvorx {

struct SpeciesStrains {
  std::string name;
  int strains = 0;
  std::vector<int> done;      // by test, the strains that had it done
  std::vector<int> positive;  // by test, the strains that had it done and were positive
};

struct StrainTable {
  std::vector<std::string> test_names;
  int header_line = 0;                  // where the test names stand
  std::vector<int> test_columns;        // the column of each test name, from 1
  std::vector<SpeciesStrains> species;  // in the order each species first appears
};

struct StrainReading {
  StrainTable table;
  std::vector<Fault> faults;  // in the order of the file; the table is good when empty
};

// The table is read as ReadTableText reads it, with import's notes (rows whose first cell and
// columns whose heading starts with "#") and padding. Its header is "species", "strain" (ASCII
// letters in any case), then the test names; each further row a species name, a strain name
// and per test "+", "-" (the Unicode minus and the en dash too), "0" or an empty cell, the last
// two for a test not done. The names lose the guard UnguardedName takes off. A species' rows
// need not stand together; a strain named twice for one species is a fault, and so is every
// name import would refuse.
StrainReading ReadStrainTable(std::string_view bytes);

}  // namespace talvorx

#endif  // TALVORX_TABLE_STRAIN_TABLE_H_
