// import's reading of a spreadsheet table over random bytes, with a code of its own and an
// empty cell's value: it always ends; every fault is named at the table and reads
// "TABLE:LINE:COLUMN: error: ..."; a table without faults has S x T values within the bounds,
// names the files can hold, and three files that read back to the same names and values.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "db/loader.h"
#include "fuzz/fuzz_input.h"
#include "table/database_files.h"
#include "table/database_table.h"
#include "table/table_fault.h"

namespace {

void ImportOnce(std::string_view bytes, const talvorx::ImportRules& rules) {
  const talvorx::TableImport import = talvorx::ReadDatabaseTable(bytes, rules);
  for (const talvorx::Fault& fault : import.faults) {
    const std::string line = talvorx::TableFaultLine("TABLE", fault);
    talvorx::Require(line.rfind("TABLE:", 0) == 0, "a fault begins with the table");
    talvorx::Require(line.find(": error: ") != std::string::npos, "a fault is an error");
    talvorx::Require(!fault.message.empty(), "a fault says what is wrong");
    talvorx::Require(fault.line >= 0 && fault.column >= 0, "lines and cells count from 1");
  }
  if (!import.faults.empty()) return;
  const talvorx::DatabaseTable& table = import.table;
  const size_t species = table.species_names.size();
  const size_t tests = table.test_names.size();
  talvorx::Require(species > 0 && tests > 0, "a good table has species and tests");
  talvorx::Require(table.values.size() == species * tests, "a value for every species and test");
  for (const int value : table.values) {
    talvorx::Require(value >= rules.bound && value <= 1000 - rules.bound, "values within bounds");
  }
  // The files read back as the loader reads them.
  const std::array<std::string, 3> texts = talvorx::DatabaseFileTexts(table);
  talvorx::DatabaseTexts database;
  database.names = {"org", "tes", "dat"};
  database.bytes = texts;
  database.species_count = static_cast<int32_t>(species);
  database.test_count = static_cast<int32_t>(tests);
  talvorx::DatabaseItems items;
  talvorx::Require(!talvorx::ReadDatabaseItems(database, &items), "the files hold every item");
  talvorx::Require(items.species_names == table.species_names, "species names read back");
  talvorx::Require(items.test_names == table.test_names, "test names read back");
  for (size_t k = 0; k < table.values.size(); ++k) {
    talvorx::Require(items.values[k] == static_cast<float>(table.values[k] / 100.0),
                     "values read back");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ImportOnce(bytes, talvorx::ImportRules{});
  talvorx::ImportRules rules;
  rules.codes.Set("x", 300);
  rules.bound = 1;
  rules.missing = 500;
  ImportOnce(bytes, rules);
  return 0;
}
