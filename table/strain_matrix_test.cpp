/*
 * Tests the matrix both as exact text and by way of import: what StrainMatrixTable writes goes
 * through ReadDatabaseTable, and names and values must come back. That ties the quoting, the guard
 * before "=" and "+", the empty cells and the "#strains" column to what the reader accepts.
 */
#include "table/strain_matrix.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table/database_table.h"

namespace talvorx {
namespace {

// 1 of 80 is 12.5 tenths: (2000 + 80) / 160 = 13, written "1.3". 1999 of 2000 is 999.5 tenths and
// goes up to "100"; 1 of 2001 falls just short of half a tenth and gives "0".
TEST(StrainMatrixTest, PercentagesAreRoundedHalfAwayFromZeroToOneDecimal) {
  const struct {
    int positive, done;
    const char* text;
  } cases[] = {
      {2, 3, "66.7"},      {1, 3, "33.3"}, {3, 3, "100"},  {0, 5, "0"},      {1, 16, "6.3"},
      {1, 8, "12.5"},      {1, 80, "1.3"}, {3, 80, "3.8"}, {1, 1600, "0.1"}, {1, 2001, "0"},
      {1999, 2000, "100"}, {1, 2, "50"},   {5, 6, "83.3"}, {7, 9, "77.8"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TenthsText(PositiveTenths(c.positive, c.done)), c.text)
        << c.positive << " of " << c.done;
  }
}

// Each row is a name, its strains, then done and positive for each test. The second species has
// one test not done and one with no positives, which must come out as an empty cell and as "0".
StrainTable TwoSpecies() {
  StrainTable table;
  table.test_names = {"Indole", "+Gas", "Urease, 24 h"};
  table.species.push_back({"Escherichia coli", 3, {3, 3, 0}, {2, 3, 0}});
  table.species.push_back({"=Odd", 16, {16, 0, 16}, {1, 0, 0}});
  return table;
}

TEST(StrainMatrixTest, WritesTheTableImportReadsWithExportsQuotingAndGuard) {
  EXPECT_EQ(StrainMatrixTable(TwoSpecies(), TableFormat::kCsv),
            "species,Indole,'+Gas,\"Urease, 24 h\",#strains\r\n"
            "Escherichia coli,66.7,100,,3\r\n"
            "'=Odd,6.3,,0,16\r\n");
  EXPECT_EQ(StrainMatrixTable(TwoSpecies(), TableFormat::kTsv),
            "species\tIndole\t'+Gas\tUrease, 24 h\t#strains\n"
            "Escherichia coli\t66.7\t100\t\t3\n"
            "'=Odd\t6.3\t\t0\t16\n");
}

// import takes a header with a semicolon for a table of semicolons; a table of tabs holds one.
TEST(StrainMatrixTest, ATestNameWithASemicolonIsAFaultOfACsvMatrixOnly) {
  const StrainReading reading =
      ReadStrainTable("# ours\nspecies\tstrain\tIndole\tpH; 24 h\tGas;CO2\nAlpha\t1\t+\t+\t+\n");
  ASSERT_TRUE(reading.faults.empty());
  std::string faults;
  for (const Fault& fault : MatrixFaults(reading.table, TableFormat::kCsv)) {
    faults += TableFaultLine("s", fault) + "\n";
  }
  EXPECT_EQ(faults,
            "s:2:4: error: test name holds a semicolon, which import takes for the delimiter of a "
            "csv table (--format tsv writes it)\n"
            "s:2:5: error: test name holds a semicolon, which import takes for the delimiter of a "
            "csv table (--format tsv writes it)\n");
  EXPECT_TRUE(MatrixFaults(reading.table, TableFormat::kTsv).empty());
  ImportRules rules;
  const TableImport import =
      ReadDatabaseTable(StrainMatrixTable(reading.table, TableFormat::kTsv), rules);
  EXPECT_TRUE(import.faults.empty());
  EXPECT_EQ(import.table.test_names, reading.table.test_names);
}

// An empty cell takes rules.missing, 500, and the bound of 1 holds 0 % at 1 and 100 % at 999. The
// values run species by species, three tests each.
TEST(StrainMatrixTest, ImportReadsTheMatrixBackWithTheMissingCellsItIsTold) {
  ImportRules rules;
  rules.missing = 500;
  rules.bound = 1;
  for (const TableFormat format : {TableFormat::kCsv, TableFormat::kTsv}) {
    const TableImport import = ReadDatabaseTable(StrainMatrixTable(TwoSpecies(), format), rules);
    EXPECT_TRUE(import.faults.empty());
    EXPECT_EQ(import.table.species_names, (std::vector<std::string>{"Escherichia coli", "=Odd"}));
    EXPECT_EQ(import.table.test_names,
              (std::vector<std::string>{"Indole", "+Gas", "Urease, 24 h"}));
    // 66.7 % is 6.67; an empty cell 5.00; 6.3 % is 0.63; 0 % is held at 0.01.
    EXPECT_EQ(import.table.values, (std::vector<int>{667, 999, 500, 63, 500, 1}));
  }
}

}  // namespace
}  // namespace talvorx
