#include "table/database_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talvorx {
namespace {

// The faults as the command line names them in a table "t".
std::string Faults(const TableImport& import) {
  std::string out;
  for (const Fault& fault : import.faults) out += TableFaultLine("t", fault) + "\n";
  return out;
}

TEST(DatabaseTableTest, CellsBecomeValuesHeldWithinTheBounds) {
  const ImportRules defaults;
  ImportRules at_five;
  at_five.bound = 50;
  ImportRules missing_half;
  missing_half.missing = 500;
  ImportRules own_code;
  own_code.codes.Set("nd", 300);
  const struct {
    const char* what;
    std::string table;
    const ImportRules* rules;
    std::vector<int> values;
  } cases[] = {
      {"percentages and codes",
       "x,A,B,C\nAlpha,95,d,(+)\nBeta,5.5 %,-,w\n",
       &defaults,
       {950, 500, 820, 55, 50, 950}},
      {"the default bounds", "x,A,B,C\nAlpha,100,0,0.5\n", &defaults, {990, 10, 10}},
      {"bounds of 5 %", "x,A,B,C\nAlpha,100,0,96\n", &at_five, {950, 50, 950}},
      {"a missing value", "x,A,B\nAlpha,,95\n", &missing_half, {500, 950}},
      {"a code of the user's", "x,A\nAlpha,ND\n", &own_code, {300}},
      {"decimal commas with semicolons", "x;A;B\nAlpha;95,5;9,55\n", &defaults, {955, 96}},
      {"decimal commas with tabs", "x\tA\tB\nAlpha\t95,5\t9,55 %\n", &defaults, {955, 96}},
      {"notes and padding",
       "# source\nx,A,#page,B,,\nAlpha,95,p. 3,5,,,\n\n",
       &defaults,
       {950, 50}},
  };
  for (const auto& c : cases) {
    const TableImport import = ReadDatabaseTable(c.table, *c.rules);
    EXPECT_EQ(Faults(import), "") << c.what;
    EXPECT_EQ(import.table.values, c.values) << c.what;
  }
}

TEST(DatabaseTableTest, FaultsOfACrLfTableAreNamedAtTheirLines) {
  const TableImport import =
      ReadDatabaseTable("x,A,B\r\nAlpha,95,100.5\r\n\r\nBeta,zz,\r\nGamma,5\r\n", ImportRules());
  EXPECT_EQ(Faults(import),
            "t:2:3: error: test \"B\": percentage 100.5 outside 0 to 100\n"
            "t:4:2: error: test \"A\": unknown code \"zz\" (--code SYMBOL=PERCENT says what it "
            "stands for)\n"
            "t:4:3: error: test \"B\": empty cell (--missing PERCENT says what it means)\n"
            "t:5: error: 2 cells where the header has 3\n");
  EXPECT_EQ(import.table.species_names, (std::vector<std::string>{"Alpha", "Beta"}));
  EXPECT_EQ(import.table.test_names, (std::vector<std::string>{"A", "B"}));
}

TEST(DatabaseTableTest, NamesTheDatabaseFilesCannotHold) {
  const TableImport import = ReadDatabaseTable(
      "x,\xEF\xBB\xBF"
      "A,A\nAl\"pha,5,5\n\xEF\xBB\xBF"
      "Beta,5,5\n",
      ImportRules());
  EXPECT_EQ(Faults(import),
            "t:1:2: error: test name begins with a byte order mark, which the database files "
            "cannot hold\n"
            "t:2:1: error: species name holds a double quote, which the database files cannot "
            "hold\n"
            "t:3:1: error: species name begins with a byte order mark, which the database files "
            "cannot hold\n");
}

// A fault in a cell under a test names the test, whether the cell's value is wrong or its
// quotes; a column without a heading has none to name, and a note row's cells are under none.
TEST(DatabaseTableTest, FaultsOfTheCellsUnderATestNameIt) {
  const TableImport import = ReadDatabaseTable(
      "x,Gas,,Urease\n"
      "Alpha,\"9\n5\" %,5,5 %\n"
      "# a note,\"p\" 3\n"
      "Beta,\"5\" x,x,\n",
      ImportRules());
  EXPECT_EQ(Faults(import),
            "t:1:3: error: empty test name\n"
            "t:2:2: error: test \"Gas\": unknown code \"9?5\" (--code SYMBOL=PERCENT says what it "
            "stands for)\n"
            "t:3:2: error: test \"Gas\": text after the closing quote of a quoted cell\n"
            "t:4:2: error: text after the closing quote of a quoted cell\n"
            "t:5:2: error: test \"Gas\": text after the closing quote of a quoted cell\n"
            "t:5:3: error: unknown code \"x\" (--code SYMBOL=PERCENT says what it stands for)\n"
            "t:5:4: error: test \"Urease\": empty cell (--missing PERCENT says what it means)\n");
}

// A table that is not UTF-8 is read no further: its one fault says how to save it.
TEST(DatabaseTableTest, ATableNotInUtf8HasThatOneFault) {
  const TableImport import =
      ReadDatabaseTable("x,Indole\nSalmonella M\xFCnchen,95\n", ImportRules());
  EXPECT_EQ(Faults(import),
            "t:2: error: the text is not UTF-8 (a spreadsheet's CSV in a Windows code page?): save "
            "the table as CSV UTF-8\n");
}

// A message quotes a cell as SafeExcerpt shows it: no control character of the cell or of
// the test's heading reaches the terminal, and no cell runs on past 60 characters. A cell whose
// quote is never closed holds the rest of the table, and has that one fault, where it opens. (The
// CR in the quoted cell of line 2 ends that line, as a CR does.)
TEST(DatabaseTableTest, MessagesQuoteCellsSafelyAndShortly) {
  const std::string long_name(70, 'n');
  std::string table = "x,\x1B]0T\x07,B\n";
  table += "Alpha,\x1B[41mX,\"5\r\"\n";
  table += long_name + ",1" + std::string(10'000'000, '0') + ",5\n";
  table += long_name + ",5,5\n";
  table += "Gamma,5,\"5\n";
  for (int k = 0; k < 1000; ++k) table += "Delta,5,5\n";
  const TableImport import = ReadDatabaseTable(table, ImportRules());
  EXPECT_EQ(Faults(import),
            "t:1:2: error: test name holds a control character\n"
            "t:2:2: error: test \"?]0T?\": unknown code \"?[41mX\" (--code SYMBOL=PERCENT says "
            "what it stands for)\n"
            "t:2:3: error: test \"B\": unknown code \"5?\" (--code SYMBOL=PERCENT says what it "
            "stands for)\n"
            "t:4:2: error: test \"?]0T?\": percentage 1" +
                std::string(59, '0') +
                "\xE2\x80\xA6 outside 0 to 100\n"
                "t:5:1: error: duplicate species name \"" +
                std::string(60, 'n') +
                "\xE2\x80\xA6\" (first on line 4)\n"
                "t:6:3: error: test \"B\": the quoted cell is never closed\n");

  const TableImport header = ReadDatabaseTable("x,\"A\nAlpha,5\n", ImportRules());
  EXPECT_EQ(Faults(header),
            "t:1:2: error: the quoted cell is never closed\n"
            "t: error: no species\n");
}

// The names' cells lose the guard an export puts in front of a formula; a value cell keeps it,
// and so does a name whose "'" guards nothing.
TEST(DatabaseTableTest, NamesLoseTheSpreadsheetsGuardAndValuesKeepIt) {
  const TableImport import = ReadDatabaseTable(
      "'x,'=A,'-B,'C,''D\n"
      "'+Alpha,5,5,5,5\n"
      "'@Beta,'5,'-,5,5\n"
      "'Gamma,5,5,5,5\n"
      "'''Delta,5,5,5,5\n",
      ImportRules());
  EXPECT_EQ(import.table.test_names, (std::vector<std::string>{"=A", "-B", "'C", "'D"}));
  EXPECT_EQ(import.table.species_names,
            (std::vector<std::string>{"+Alpha", "@Beta", "'Gamma", "''Delta"}));
  EXPECT_EQ(Faults(import),
            "t:3:2: error: test \"=A\": unknown code \"'5\" (--code SYMBOL=PERCENT says what it "
            "stands for)\n"
            "t:3:3: error: test \"-B\": unknown code \"'-\" (--code SYMBOL=PERCENT says what it "
            "stands for)\n");
}

// The sizes of a table: the counts are 32-bit, and a species number must stay exact.
TEST(DatabaseTableTest, SizesADatabaseCannotHold) {
  struct SizeCase {
    bool has_header;
    size_t species;
    size_t tests;
    const char* faults;
  } const cases[] = {
      {false, 3, 0, "t: error: no tests\n"},
      {true, 0, 4, "t: error: no species\n"},
      {true, 32768, 1, ""},
      {true, 1000, 200, ""},
      {true, 65535, 32768, ""},
      {true, 65536, 32768,
       "t: error: 65536 species x 32768 tests make 2147483648 values, more than the 2147483647 a "
       "database holds\n"},
      {true, size_t{1} << 24, 1, ""},
      {true, (size_t{1} << 24) + 1, 1,
       "t: error: 16777217 species, more than the 16777216 a database holds\n"},
      {true, 1, size_t{1} << 30, ""},
      {true, 1, (size_t{1} << 30) + 1,
       "t: error: 1073741825 tests, more than the 1073741824 a database holds\n"},
      {true, 2, size_t{1} << 40,
       "t: error: 1099511627776 tests, more than the 1073741824 a database holds\n"},
  };
  for (const SizeCase& c : cases) {
    TableImport import;
    AddTableSizeFaults(c.has_header, c.species, c.tests, "no species", &import.faults);
    EXPECT_EQ(Faults(import), c.faults) << c.species << " x " << c.tests;
  }
}

}  // namespace
}  // namespace talvorx
