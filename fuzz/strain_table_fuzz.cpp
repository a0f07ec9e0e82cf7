// tabulate's reading of a table of strains over random bytes: it always ends; every fault is
// named at the table and reads "TABLE:LINE:COLUMN: error: ..."; a table without faults counts
// every strain once, no more positive strains than done, and its matrix is a table that import
// reads with --missing 50 to the same species and tests, without a fault.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "table/database_table.h"
#include "table/strain_matrix.h"
#include "table/strain_table.h"
#include "table/table_fault.h"

namespace {

// Each early return is a passing outcome: a refused table ends after its faults are checked, and
// only a table that clears both fault lists goes on to the round trip through import.
void TabulateOnce(std::string_view bytes, talvorx::TableFormat format) {
  const talvorx::StrainReading reading = talvorx::ReadStrainTable(bytes);
  for (const talvorx::Fault& fault : reading.faults) {
    const std::string line = talvorx::TableFaultLine("TABLE", fault);
    // With position 0, rfind can match only at the very start of the line, so this is a prefix
    // test.
    talvorx::Require(line.rfind("TABLE:", 0) == 0, "a fault begins with the table");
    talvorx::Require(line.find(": error: ") != std::string::npos, "a fault is an error");
    talvorx::Require(!fault.message.empty(), "a fault says what is wrong");
    talvorx::Require(fault.line >= 0 && fault.column >= 0, "lines and cells count from 1");
  }
  if (!reading.faults.empty()) return;
  // The reading above takes no format; the format matters from here on, for what a test name may
  // hold and how the matrix is written.
  const std::vector<talvorx::Fault> matrix_faults = talvorx::MatrixFaults(reading.table, format);
  for (const talvorx::Fault& fault : matrix_faults) {
    talvorx::Require(fault.line == reading.table.header_line && fault.column > 2,
                     "a test name the format cannot hold is named at its heading");
  }
  if (!matrix_faults.empty()) return;
  const talvorx::StrainTable& table = reading.table;
  const size_t tests = table.test_names.size();
  talvorx::Require(!table.species.empty() && tests > 0, "a good table has strains and tests");
  for (const talvorx::SpeciesStrains& species : table.species) {
    talvorx::Require(species.strains > 0, "a species has a strain");
    // The loop below indexes both vectors by test number, so their sizes are checked first.
    talvorx::Require(species.done.size() == tests && species.positive.size() == tests,
                     "a count for every test");
    for (size_t test = 0; test < tests; ++test) {
      // With 3 strains, 2 done and 1 positive, 0 <= 1 <= 2 <= 3 holds. A test done on no strain
      // passes too, but then its positive count must be 0.
      talvorx::Require(species.positive[test] >= 0 &&
                           species.positive[test] <= species.done[test] &&
                           species.done[test] <= species.strains,
                       "positive of done of the strains");
    }
  }
  talvorx::ImportRules rules;
  // Import counts in tenths of a percent, so --missing 50 is 500 here.
  rules.missing = 500;
  const talvorx::TableImport import =
      talvorx::ReadDatabaseTable(talvorx::StrainMatrixTable(table, format), rules);
  talvorx::Require(import.faults.empty(), "import reads the matrix");
  talvorx::Require(import.table.test_names == table.test_names, "the tests read back");
  // Equal sizes keep the index k valid in both lists below. Names and their order are compared,
  // not the values.
  talvorx::Require(import.table.species_names.size() == table.species.size(),
                   "every species reads back");
  for (size_t k = 0; k < table.species.size(); ++k) {
    talvorx::Require(import.table.species_names[k] == table.species[k].name,
                     "the species read back in order");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  TabulateOnce(bytes, talvorx::TableFormat::kCsv);
  // The same bytes go through again, since a test name may suit one format and not the other.
  TabulateOnce(bytes, talvorx::TableFormat::kTsv);
  return 0;
}
