// import and export of the real programs: tables of each kind against the files and messages
// they must give, the refusals (faults, files already there, files other catalogue rows read),
// the examples' tables, and the round trip of export and import in both editions.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/scripted_run.h"
#include "tests/test_folder.h"

namespace talvorx {
namespace {

namespace fs = std::filesystem;

// Absolute or not, this path comes from the build, so the tests below reach the shipped data and
// examples without depending on the folder the test binary is started in.
const std::string kSourceDir = TALVORX_SOURCE_DIR;

// Runs one command line in the given folder with an empty key script, so nothing is ever typed at
// the program. The default program is the talvorx2 edition, which is why the messages expected
// below begin with "talvorx2:"; only the tests that compare both editions pass the other one.
Outcome RunProgram(const std::vector<std::string>& arguments, const std::string& folder,
                   const std::string& program = TALVORX2_PROGRAM) {
  ScriptedOptions options;
  options.program = program;
  options.arguments = arguments;
  options.folder = folder;
  return RunScripted("", options);
}

// Gives the last line without its line end: "ab\ncd\n" has end 5 and its previous newline at 2, so
// the result is the 2 characters from 3, "cd". Where there is no earlier newline rfind gives npos,
// and npos + 1 wraps to 0, so the whole text is taken. Empty text gives an empty line.
std::string LastLine(const std::string& text) {
  const size_t end = text.size() - (!text.empty() && text.back() == '\n' ? 1 : 0);
  return text.substr(text.rfind('\n', end - 1) + 1, end - text.rfind('\n', end - 1) - 1);
}

// Each case imports one table into a folder of its own and compares the three files byte for byte.
// Files hold tenths of a percentage with two decimals, so 98 percent is written as 9.80.
TEST(Import, TablesOfEachKindGiveTheirFiles) {
  struct Case {
    const char* what;
    std::string table;
    std::vector<std::string> options;
    // The exact bytes of the ORG, TES and DAT files, CRLF line ends included, whatever line ends
    // the table itself had.
    std::string organisms, tests, values;
  };
  // Without --bounds, values are held to 1 to 99 percent: 0 becomes 0.10 and 100 becomes 9.90,
  // while 95.55 is 9.555 and rounds up to 9.56. A --code replaces only the symbol it names:
  // "(+)=80.5" makes "( + )" 8.05, but "[+]" stays 8.20. In the semicolon table "12,25%" is 1.225
  // and gives 1.23, the empty Sucrose cell takes 5.00 from --missing 50, and the #page column
  // reaches no file. With --bounds 10, 90.04 is held to 9.00.
  const Case cases[] = {
      {"percentages, a byte order mark, LF, quotes; rounding half away from zero; the bounds",
       "\xEF\xBB\xBFOrganism,Indole,Citrate,Gas\n"
       "Escherichia coli,98,1%,95.55\n"
       "\"Shigella, group A\",0 %, 100 ,50.5\n",
       {},
       "Escherichia coli\r\n\"Shigella, group A\"\r\n",
       "Indole\r\nCitrate\r\nGas\r\n",
       "9.80,0.10,9.56\r\n0.10,9.90,5.05\r\n"},
      {"codes in any case, with blanks inside, the Unicode minus and the en dash; --code",
       "Species,Catalase,Oxidase,Motility,Glucose,Urease,Gas\r\n"
       "Alpha,+,-,D,( + ),W,x\r\n"
       "Beta,\xE2\x88\x92,\xE2\x80\x93,v,[+],(-),[ - ]\r\n",
       {"--code", "x=30", "--code", "(+)=80.5", "--bounds", "0.1"},
       "Alpha\r\nBeta\r\n",
       "Catalase\r\nOxidase\r\nMotility\r\nGlucose\r\nUrease\r\nGas\r\n",
       "9.50,0.50,5.00,8.05,9.50,3.00\r\n0.50,0.50,5.00,8.20,1.80,1.80\r\n"},
      {"no data as published tables write it",
       "Species,Catalase,Oxidase,Motility\n"
       "Alpha,nd,ND,?\n",
       {},
       "Alpha\r\n",
       "Catalase\r\nOxidase\r\nMotility\r\n",
       "5.00,5.00,5.00\r\n"},
      {"semicolons with decimal commas, notes with stray quotes, a note column, --missing",
       "# keyed from a 5\" table, \"p. 3;;\r\n"
       "Taxon;Glucose;#page;Lactose;Sucrose\r\n"
       "Alpha;95,5;p. 7;12,25%;\r\n"
       "\r\n"
       ";;;\r\n"
       "Beta;0,5 %;p. 8;99;99,96\r\n",
       {"--missing", "50"},
       "Alpha\r\nBeta\r\n",
       "Glucose\r\nLactose\r\nSucrose\r\n",
       "9.55,1.23,5.00\r\n0.10,9.90,9.90\r\n"},
      {"tabs, a quoted cell over two lines of a note row, a padded row",
       "\"# a note\nover two lines\"\n"
       "\tA, with comma\tB\t\n"
       "Alpha\t10\t90.04\t\t\n",
       {"--bounds", "10"},
       "Alpha\r\n",
       "\"A, with comma\"\r\nB\r\n",
       "1.00,9.00\r\n"},
      {"tabs with decimal commas",
       "Taxon\tGlucose\tLactose\nAlpha\t95,5\t12,25 %\n",
       {},
       "Alpha\r\n",
       "Glucose\r\nLactose\r\n",
       "9.55,1.23\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case, because import refuses to write over files that are there
    // already unless it is given --force.
    TestFolder folder;
    folder.Write("table.csv", c.table);
    std::vector<std::string> arguments = {"import", "table.csv", "--out", "LAB"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const Outcome run = RunProgram(arguments, folder.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // Only the first and the last line are fixed here; the notes between them depend on the table,
    // and the next test checks a whole output.
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "wrote LABORG.dat, LABTES.dat, LABDAT.dat");
    EXPECT_NE(LastLine(run.out).find(": 0 errors, "), std::string::npos) << run.out;
    EXPECT_EQ(FileBytes(folder.path() / "LABORG.dat"), c.organisms);
    EXPECT_EQ(FileBytes(folder.path() / "LABTES.dat"), c.tests);
    EXPECT_EQ(FileBytes(folder.path() / "LABDAT.dat"), c.values);
  }
}

// The score in the notes can be worked by hand. Alpha's typical isolate is Indole +, Urease -: for
// Alpha that gives 9.5 x (10 - 0.5) = 90.25, for Beta 0.5 x (10 - 9.5) = 0.25, and 90.25 / 90.5 is
// 0.997. Beta mirrors it.
TEST(Import, WholeOutputOfAGoodTable) {
  TestFolder folder;
  // The folder of the prefix has to exist beforehand; a prefix in a missing folder ends with
  // status 2, as the "no/LAB" case further down shows.
  fs::create_directory(folder.path() / "lab");
  folder.Write("t.csv", "x,Indole,Urease\nAlpha,95,5\nBeta,5,95\n");
  const Outcome run = RunProgram({"import", "t.csv", "--out", "lab/AB"}, folder.path());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "wrote lab/ABORG.dat, lab/ABTES.dat, lab/ABDAT.dat\n"
            "lab/ABORG.dat:1: note: typical isolate of \"Alpha\": identification score 0.997\n"
            "lab/ABORG.dat:2: note: typical isolate of \"Beta\": identification score 0.997\n"
            "2 species, 2 tests: 0 errors, 0 warnings, 2 notes\n");
}

// All faults of a table are reported in one run, in the order of the table, and a single one is
// enough to keep all three files from being written.
TEST(Import, EveryFaultIsNamedAndNothingIsWritten) {
  struct Case {
    std::string table;
    std::string errors;  // standard error, whole
  };
  const Case cases[] = {
      {"# notes above the header, \"quoted, with commas\"\n"
       "Organism,Indole,#page,Citrate,Indole,,\"Sim\"\"mons\",Gas\n"
       "Alpha,+,p. 3,95,d,-,5,(+)\n"
       "Beta,x,,150,-5,,+,-0.0\n"
       "Alpha,+,p. 4,5,5,5\n"
       "Alpha,+,p. 4,5,5,5,5,5\n"
       "# a note row: 1,2,3\n"
       "Gamma,+,,5,5,5,5,7,8\n"
       "\"Del\"ta,+,,5,5,5,\"5\" x,5\n"
       "Epsilon\x01,+,,5,5,5,5,5\n"
       ",1,,2,3,4,5,6\n"
       "\"Zeta,+,5\n",
       "t.csv:2:5: error: duplicate test name \"Indole\" (first in column 2)\n"
       "t.csv:2:6: error: empty test name\n"
       "t.csv:2:7: error: test name holds a double quote, which the database files cannot hold\n"
       "t.csv:4:2: error: test \"Indole\": unknown code \"x\" (--code SYMBOL=PERCENT says what it "
       "stands for)\n"
       "t.csv:4:4: error: test \"Citrate\": percentage 150 outside 0 to 100\n"
       "t.csv:4:5: error: test \"Indole\": percentage -5 outside 0 to 100\n"
       "t.csv:4:6: error: empty cell (--missing PERCENT says what it means)\n"
       "t.csv:5: error: 6 cells where the header has 8\n"
       "t.csv:6:1: error: duplicate species name \"Alpha\" (first on line 3)\n"
       "t.csv:8: error: 9 cells where the header has 8\n"
       "t.csv:9:1: error: text after the closing quote of a quoted cell\n"
       "t.csv:9:7: error: test \"Sim\"mons\": text after the closing quote of a quoted cell\n"
       "t.csv:10:1: error: species name holds a control character\n"
       "t.csv:11:1: error: empty species name\n"
       "t.csv:12: error: 1 cell where the header has 8\n"
       "t.csv:12:1: error: the quoted cell is never closed\n"
       "talvorx2: 16 errors in t.csv: nothing written\n"},
      {"Organism,Indole\n"
       "Salmonella M\xFCnchen,95\n",
       "t.csv:2: error: the text is not UTF-8 (a spreadsheet's CSV in a Windows code page?): save "
       "the table as CSV UTF-8\n"
       "talvorx2: 1 error in t.csv: nothing written\n"},
      {"",
       "t.csv: error: no tests\nt.csv: error: no species\n"
       "talvorx2: 2 errors in t.csv: nothing written\n"},
      {"# only notes\nOrganism\n",
       "t.csv:2: error: no tests\nt.csv: error: no species\n"
       "talvorx2: 2 errors in t.csv: nothing written\n"},
  };
  for (const Case& c : cases) {
    TestFolder folder;
    folder.Write("t.csv", c.table);
    const Outcome run = RunProgram({"import", "t.csv", "--out", "LAB"}, folder.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.errors);
    // The table alone in the folder means that neither a database file nor a temporary one is left
    // behind.
    EXPECT_EQ(FolderNames(folder.path()), std::vector<std::string>{"t.csv"});
  }
}

// What a table's messages quote of a cell reaches the terminal with control characters as "?"
// and cut at 60 characters (the CR inside a quoted cell ends line 2, as a CR does); a quote never
// closed is one message, at the line where it opens.
TEST(Import, MessagesShowACellSafelyAndShortly) {
  TestFolder folder;
  std::string table = "Organism,Indole,Urease\n";
  table += "Alpha,\x1B[41mX,\"\x1B[?25l5\r\"\n";
  // A number of 10,000,001 digits: the message keeps the first 60 characters, the 1 and 59 zeros,
  // and puts an ellipsis after them.
  table += "Beta,1" + std::string(10'000'000, '0') + ",5\n";
  // The open quote is in the third cell of three, so the row has the header's cell count and the
  // missing closing quote is its only fault. In the test above, the quote left open in Zeta's
  // first cell gave a cell count message as well.
  table += "Gamma,5,\"5\n";
  // These rows all fall inside Gamma's open cell. They must add no messages of their own, neither
  // for the repeated name Delta nor for anything else, so the total stays at 4.
  for (int k = 0; k < 100'000; ++k) table += "Delta,5,5\n";
  folder.Write("t.csv", table);
  const Outcome run = RunProgram({"import", "t.csv", "--out", "LAB"}, folder.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "t.csv:2:2: error: test \"Indole\": unknown code \"?[41mX\" (--code SYMBOL=PERCENT "
            "says what it stands for)\n"
            "t.csv:2:3: error: test \"Urease\": unknown code \"?[?25l5?\" (--code SYMBOL=PERCENT "
            "says what it stands for)\n"
            "t.csv:4:2: error: test \"Indole\": percentage 1" +
                std::string(59, '0') +
                "\xE2\x80\xA6 outside 0 to 100\n"
                "t.csv:5:3: error: test \"Urease\": the quoted cell is never closed\n"
                "talvorx2: 4 errors in t.csv: nothing written\n");
}

// One table serves all the cases, so every run must leave the folder as it found it; a file
// written by one case would show up in the check of the next.
TEST(Import, ReadAndWriteFailuresAndUsage) {
  TestFolder folder;
  folder.Write("t.csv", "x,Indole\nAlpha,95\n");
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string errors;  // the first line of standard error
  };
  // The order is by kind: files that cannot be read or written (2), a table whose size does not
  // fit the catalogue row (1), then command lines refused as such (64). The usage cases name a
  // good table where they name one, so the arguments alone are the cause.
  const Case cases[] = {
      {{"import", "none.csv", "--out", "LAB"}, 2, "talvorx2: File not found: none.csv"},
      {{"import", "t.csv", "--out", "no/LAB"},
       2,
       "talvorx2: cannot write no/LABORG.dat (No such file or directory): nothing written"},
      {{"import", "t.csv", "--row", "1"},
       1,
       "t.csv: error: 1 species and 1 test, where row 1 has 42 species and 18 tests"},
      {{"import", "--out", "LAB"}, 64, "talvorx2: import needs a TABLE"},
      {{"import", "t.csv"}, 64, "talvorx2: import needs either --out PREFIX or --row N"},
      {{"import", "t.csv", "--out", "A", "--row", "1"},
       64,
       "talvorx2: --out and --row exclude each other: give one of them"},
      {{"import", "t.csv", "--out", "A", "--dir", "d"},
       64,
       "talvorx2: --dir goes with --row N, not with --out PREFIX"},
      {{"import", "t.csv", "--out", "A", "--bounds", "20"},
       64,
       "talvorx2: --bounds takes a percentage from 0.1 to 10, not 20"},
      {{"import", "t.csv", "--out", "A", "--code", "x"},
       64,
       "talvorx2: --code takes SYMBOL=PERCENT, not x"},
      {{"import", "t.csv", "--out", "A", "--code", "5=50"},
       64,
       "talvorx2: --code takes a symbol that is not a number, not 5"},
      {{"import", "t.csv", "--out", "A", "--missing", "101"},
       64,
       "talvorx2: --missing takes a percentage from 0 to 100, not 101"},
      {{"export", "--row", "1", "--format", "json"},
       64,
       "talvorx2: --format takes csv or tsv, not json"},
      {{"export", "--out", "A"}, 64, "talvorx2: --out is not an option of export"},
      {{"export"}, 64, "talvorx2: export needs either --row N or --files ORG TES DAT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    const Outcome run = RunProgram(c.arguments, folder.path());
    EXPECT_EQ(run.status, c.status);
    // If standard error holds no newline, find gives npos and the whole text is compared.
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.errors);
    EXPECT_EQ(FolderNames(folder.path()), std::vector<std::string>{"t.csv"});
  }
}

TEST(Import, FilesThereAlreadyInAnyLetterCaseNeedForce) {
  TestFolder folder;
  folder.Write("t.csv", "x,Indole\nAlpha,95\n");
  // Differs from labDAT.dat, the name import would write, only in letter case. On a file system
  // that tells cases apart both could exist side by side, so the program has to look for the name
  // in any case itself.
  folder.Write("labdat.DAT", "old\r\n");
  const Outcome refused = RunProgram({"import", "t.csv", "--out", "lab"}, folder.path());
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err,
            "talvorx2: labdat.DAT is there already (--force replaces it): nothing written\n");
  // One file in the way stops all three: labORG.dat and labTES.dat are free, yet they are not
  // written either.
  EXPECT_EQ(FolderNames(folder.path()), (std::vector<std::string>{"labdat.DAT", "t.csv"}));
  EXPECT_EQ(FileBytes(folder.path() / "labdat.DAT"), "old\r\n");

  // --force replaces the file under its own name.
  const Outcome forced = RunProgram({"import", "t.csv", "--out", "lab", "--force"}, folder.path());
  EXPECT_EQ(forced.status, 0) << forced.err;
  EXPECT_EQ(forced.out.substr(0, forced.out.find('\n')),
            "wrote labORG.dat, labTES.dat, labdat.DAT");
  // Still one DAT file, under its old spelling, next to the two new ones. The names are listed in
  // byte order, capitals first, which puts labORG.dat before labdat.DAT.
  EXPECT_EQ(FolderNames(folder.path()),
            (std::vector<std::string>{"labORG.dat", "labTES.dat", "labdat.DAT", "t.csv"}));
  EXPECT_EQ(FileBytes(folder.path() / "labdat.DAT"), "9.50\r\n");
}

// A table of species x tests; the values differ from species to species, and changed alters
// one value of the last species.
std::string MakeTable(int species, int tests, const std::string& first_test, bool changed) {
  // The first test name is a parameter so that two tables can differ in their TES file alone, with
  // equal values.
  std::ostringstream table;
  table << "species";
  for (int j = 1; j <= tests; ++j) {
    table << ',';
    if (j == 1) {
      table << first_test;
    } else {
      table << 'T' << j;
    }
  }
  table << '\n';
  for (int i = 1; i <= species; ++i) {
    table << 'S' << i;
    for (int j = 1; j <= tests; ++j) {
      // A value depends on i and j only, not on the size of the table, so a table of 28 species is
      // the exact beginning of one of 34. The remainder keeps values from 5 to 94, or 95 with the
      // change, inside import's default bounds, so each reaches the file unaltered. Species 28,
      // test 1: 199 % 90 + 5 = 24, or 25 when changed.
      table << ',' << (i * 7 + j * 3) % 90 + 5 + (changed && i == species && j == 1);
    }
    table << '\n';
  }
  return table.str();
}

// Several catalogue rows read the same file, each as many lines as it has species. A write for one
// row is allowed as long as the others still read what they read before, so a file may grow behind
// its leading values but not shrink below what another row needs or change within it.
TEST(Import, ARowNeverChangesWhatAnotherRowReadsFromASharedFile) {
  // One import into the folder the case's steps share, with the status and the whole standard
  // error it must give.
  struct Step {
    int row;
    std::string table;
    int status;
    std::string errors;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  // Row 9 has 34 species and 23 tests, row 7 the first 28 of them; the shared LACDAT.dat therefore
  // serves both when its first 28 lines agree.
  const std::string row9 = MakeTable(34, 23, "T1", false);
  // In the fourth case the last table is row 7's 28 species with one value changed, followed by
  // species 29 to 34 cut from row9 behind the length of the unchanged 28. It has the right size
  // for row 9 and differs from the file only at species 28, a line row 7 reads too.
  const Case cases[] = {
      {"row 7 would cut short the values row 9 reads",
       {{9, row9, 0, ""},
        {7, MakeTable(28, 23, "T1", false), 2,
         "talvorx2: db/LACDAT.dat is read by row 9 too, and the new file would change what it "
         "reads: nothing written\n"}}},
      {"row 8 with the test names rows 7 and 9 read",
       {{7, MakeTable(28, 23, "T1", false), 0, ""},
        {9, row9, 0, ""},
        {8, MakeTable(6, 23, "T1", false), 0, ""}}},
      {"row 8 with another test name",
       {{7, MakeTable(28, 23, "T1", false), 0, ""},
        {9, row9, 0, ""},
        {8, MakeTable(6, 23, "Other", false), 2,
         "talvorx2: db/LACTES.dat is read by rows 7 and 9 too, and the new file would change what "
         "they read: nothing written\n"}}},
      {"row 9 over row 7's values: the same leading values, then another one",
       {{7, MakeTable(28, 23, "T1", false), 0, ""},
        {9, MakeTable(34, 23, "T1", false), 0, ""},
        {9, MakeTable(28, 23, "T1", true) + row9.substr(MakeTable(28, 23, "T1", false).size()), 2,
         "talvorx2: db/LACDAT.dat is read by row 7 too, and the new file would change what it "
         "reads: nothing written\n"}}},
      {"row 4 with other test names than row 2's",
       {{2, MakeTable(61, 22, "T1", false), 0, ""},
        {4, MakeTable(103, 22, "Other", false), 2,
         "talvorx2: db/CLETES.dat is read by row 2 too, and the new file would change what it "
         "reads: nothing written\n"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestFolder folder;
    fs::create_directory(folder.path() / "db");
    // The steps build on each other: the earlier ones put in place the files that the last one
    // must respect, so their order is part of the case.
    for (const Step& step : c.steps) {
      // Taken before the import, to show that a refused step leaves the shared values and test
      // names as the earlier steps wrote them.
      const std::string before = FileBytes(folder.path() / "db" / "LACDAT.dat") +
                                 FileBytes(folder.path() / "db" / "LACTES.dat");
      folder.Write("t.csv", step.table);
      // --force is given in every step, so a refusal here shows that it replaces a row's own files
      // but does not lift the protection of what other rows read.
      const Outcome run = RunProgram(
          {"import", "t.csv", "--row", std::to_string(step.row), "--dir", "db", "--force"},
          folder.path());
      EXPECT_EQ(run.status, step.status) << "row " << step.row << ": " << run.err;
      EXPECT_EQ(run.err, step.errors);
      if (step.status != 0) {
        EXPECT_EQ(FileBytes(folder.path() / "db" / "LACDAT.dat") +
                      FileBytes(folder.path() / "db" / "LACTES.dat"),
                  before);
      }
    }
  }
}

// Ties the tables under examples/own to results that are known: one to the database files kept
// beside it, the other to the bytes written out here.
TEST(Import, TheExamplesTablesGiveTheirFiles) {
  const std::string examples = kSourceDir + "/examples/own";
  TestFolder folder;
  const Outcome staphylococci =
      RunProgram({"import", examples + "/staphylococci.csv", "--out", "STP", "--bounds", "0.1"},
                 folder.path());
  EXPECT_EQ(staphylococci.status, 0) << staphylococci.err;
  for (const char* file : {"STPORG.dat", "STPTES.dat", "STPDAT.dat"}) {
    // Compared with the shipped files byte for byte, so an edit to staphylococci.csv needs the
    // three STP files made anew, with --bounds 0.1.
    EXPECT_EQ(FileBytes(folder.path() / file), FileBytes(fs::path(examples) / file)) << file;
  }
  const Outcome coded =
      RunProgram({"import", examples + "/coded.csv", "--out", "C"}, folder.path());
  EXPECT_EQ(coded.status, 0) << coded.err;
  // A species name that contains a comma is quoted in the ORG file, since the comma would
  // otherwise look like a separator; names without one stay bare.
  EXPECT_EQ(FileBytes(folder.path() / "CORG.dat"),
            "Alpha coccus\r\n\"Beta coccus, variant\"\r\nGamma bacillus\r\n");
  EXPECT_EQ(FileBytes(folder.path() / "CTES.dat"),
            "Catalase\r\nOxidase\r\nMotility\r\nGlucose\r\nUrease\r\n");
  EXPECT_EQ(FileBytes(folder.path() / "CDAT.dat"),
            "9.50,0.50,5.00,8.20,9.50\r\n0.50,9.50,1.80,8.20,0.50\r\n5.00,0.50,9.50,9.50,5.00\r\n");
}

// Export followed by import must reproduce the source files exactly, line ends, quotes and
// decimals included, for a catalogue row and for files named one by one, through both formats and
// both programs.
TEST(ExportImport, RoundTripGivesTheSameFilesInBothEditions) {
  struct Database {
    std::string folder;
    std::vector<std::string> source;  // export's database
    std::vector<std::string> target;  // import's destination
    std::vector<std::string> files;
  };
  const Database databases[] = {
      {kSourceDir + "/data",
       {"--row", "1"},
       {"--row", "1", "--dir", "out"},
       {"CLNORG.dat", "CLNTES.dat", "CLNDAT.dat"}},
      {kSourceDir + "/examples/own",
       {"--files", "STPORG.dat", "STPTES.dat", "STPDAT.dat"},
       {"--out", "out/STP"},
       {"STPORG.dat", "STPTES.dat", "STPDAT.dat"}},
  };
  for (const char* program : {TALVORX2_PROGRAM, TALVORX_PROGRAM}) {
    for (const Database& database : databases) {
      for (const char* format : {"csv", "tsv"}) {
        SCOPED_TRACE(std::string(program) + " " + database.files[0] + " " + format);
        std::vector<std::string> arguments = {"export"};
        arguments.insert(arguments.end(), database.source.begin(), database.source.end());
        arguments.insert(arguments.end(), {"--format", format});
        const Outcome exported = RunProgram(arguments, database.folder, program);
        // Without an exported table the import below would have nothing meaningful to read, so a
        // failed export ends the test here.
        ASSERT_EQ(exported.status, 0) << exported.err;
        TestFolder folder;
        fs::create_directory(folder.path() / "out");
        // The name has no extension and import is not told the format, so it has to recognise
        // commas or tabs from the content.
        folder.Write("table", exported.out);
        // The lowest bound --bounds takes. With the default of 1 percent, a value such as 9.95
        // would come back as 9.90 and the files would differ.
        arguments = {"import", "table", "--bounds", "0.1"};
        arguments.insert(arguments.end(), database.target.begin(), database.target.end());
        const Outcome imported = RunProgram(arguments, folder.path(), program);
        EXPECT_EQ(imported.status, 0) << imported.err;
        for (const std::string& file : database.files) {
          EXPECT_EQ(FileBytes(folder.path() / "out" / file),
                    FileBytes(fs::path(database.folder) / file))
              << file;
        }
      }
    }
  }
}

// Names that a spreadsheet would run as formulas, and names that begin with the guard itself,
// come back from an export and an import as they were, in both formats and both editions.
TEST(ExportImport, NamesThatBeginAsFormulasComeBack) {
  TestFolder folder;
  fs::create_directory(folder.path() / "out");
  // One name for each first character that needs the guard, = + - @ and the apostrophe, and then
  // names that look as if they were guarded already, '=Eta among them.
  const std::string organisms =
      "=Alpha\r\n+Beta\r\n-Gamma\r\n@Delta\r\n'Epsilon\r\n''Zeta\r\n'=Eta\r\n";
  const std::string tests = "=T1\r\n+T2\r\n-T3\r\n@T4\r\n'T5\r\n'-T6\r\n";
  std::string values;
  for (int i = 1; i <= 7; ++i) {
    // The last column runs from 1.00 to 7.00, so rows that were swapped or lost would show. All
    // values have two decimals and lie within the default bounds, so import writes them back
    // unchanged without --bounds.
    values += "9.50,0.50,5.00,1.00,9.00," + std::to_string(i) + ".00\r\n";
  }
  folder.Write("org", organisms);
  folder.Write("tes", tests);
  folder.Write("dat", values);
  for (const char* program : {TALVORX2_PROGRAM, TALVORX_PROGRAM}) {
    for (const char* format : {"csv", "tsv"}) {
      SCOPED_TRACE(std::string(program) + " " + format);
      const Outcome exported = RunProgram(
          {"export", "--files", "org", "tes", "dat", "--format", format}, folder.path(), program);
      ASSERT_EQ(exported.status, 0) << exported.err;
      // What a spreadsheet opens: every name as text.
      std::string header = "species,'=T1,'+T2,'-T3,'@T4,''T5,''-T6";
      // The std::string makes this a comparison of text and not of pointers. Replacing every comma
      // is right only because no test name here contains one.
      if (format == std::string("tsv")) std::replace(header.begin(), header.end(), ',', '\t');
      // Cut at the first CR or LF, because the csv table ends its lines with CRLF and the tsv
      // table with LF alone.
      EXPECT_EQ(exported.out.substr(0, exported.out.find_first_of("\r\n")), header);
      folder.Write("table", exported.out);
      // --force is needed from the second pass on, when out/X already has the files of the pass
      // before.
      const Outcome imported =
          RunProgram({"import", "table", "--out", "out/X", "--force"}, folder.path(), program);
      EXPECT_EQ(imported.status, 0) << imported.err;
      EXPECT_EQ(FileBytes(folder.path() / "out" / "XORG.dat"), organisms);
      EXPECT_EQ(FileBytes(folder.path() / "out" / "XTES.dat"), tests);
      EXPECT_EQ(FileBytes(folder.path() / "out" / "XDAT.dat"), values);
    }
  }
}

// Values go out as percentages, ten times what the file holds and without padding zeros: 9.55 is
// 95.5, 0.01 is 0.1 and 1 is 10.
TEST(Export, TheTableOfADatabase) {
  TestFolder folder;
  folder.Write("org", "Alpha\r\nBeta \"b\"\r\n\"Gamma, g\"\r\n");
  folder.Write("tes", "Indole\r\nA;B\r\n");
  folder.Write("dat", "9.55,0.01\r\n9.99,1\r\n5,5\r\n");
  const Outcome csv = RunProgram({"export", "--files", "org", "tes", "dat"}, folder.path());
  EXPECT_EQ(csv.status, 0) << csv.err;
  EXPECT_EQ(csv.out,
            "species,Indole,A;B\r\n"
            "Alpha,95.5,0.1\r\n"
            "\"Beta \"\"b\"\"\",99.9,10\r\n"
            "\"Gamma, g\",50,50\r\n");
  // Quoting follows the separator: "Gamma, g" needs quotes in csv but not between tabs, while a
  // name with double quotes is quoted, and its quotes doubled, in both.
  const Outcome tsv =
      RunProgram({"export", "--files", "org", "tes", "dat", "--format", "tsv"}, folder.path());
  EXPECT_EQ(tsv.out,
            "species\tIndole\tA;B\n"
            "Alpha\t95.5\t0.1\n"
            "\"Beta \"\"b\"\"\"\t99.9\t10\n"
            "Gamma, g\t50\t50\n");
  // Row 2's files are not in this folder. The export ends with status 2 and an empty standard
  // output, so a redirected table never holds half a result.
  const Outcome missing = RunProgram({"export", "--row", "2"}, folder.path());
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.out, "");
}

// A name holding a control character, a NUL or an OSC 52 clipboard write, would reach the
// terminal or the spreadsheet raw, and import refuses it: export writes nothing and names the
// name's line as check does.
TEST(Export, ANameHoldingAControlCharacterIsRefusedAtItsLine) {
  using namespace std::string_literals;
  TestFolder folder;
  // The s suffix builds a std::string with the literal's full length; from a plain char pointer
  // the text would end at the NUL and the file would stop after "Be".
  folder.Write("org", "Alpha\nBe\0ta\nGamma\nDelta\n"s);
  folder.Write("tes", "Indole\nUrease\n");
  folder.Write("dat", "9.55 0.01\n9.99 1\n5 5\n0.1 9.9\n");
  for (const std::string program : {TALVORX2_PROGRAM, TALVORX_PROGRAM}) {
    SCOPED_TRACE(program);
    const Outcome exported =
        RunProgram({"export", "--files", "org", "tes", "dat"}, folder.path(), program);
    EXPECT_EQ(exported.status, 2);
    EXPECT_EQ(exported.out, "");
    // The message begins with the file name of the program that ran, so the expected text is made
    // from its path and holds for both editions.
    EXPECT_EQ(exported.err, fs::path(program).filename().string() +
                                ": org:2: species name holds control characters (import refuses "
                                "them): nothing written\n");
  }
  TestFolder row_folder;
  const std::string data = kSourceDir + "/data/";
  // The other two files of row 1 are copied unchanged, which leaves the altered name as the only
  // thing export can object to.
  fs::copy_file(data + "CLNTES.dat", row_folder.path() / "CLNTES.dat");
  fs::copy_file(data + "CLNDAT.dat", row_folder.path() / "CLNDAT.dat");
  std::string organisms = FileBytes(data + "CLNORG.dat");
  organisms.insert(organisms.find("\r\n") + 2, "\x1B]52;c;aGk=\x07");
  row_folder.Write("CLNORG.dat", organisms);
  const Outcome row = RunProgram({"export", "--row", "1"}, row_folder.path());
  EXPECT_EQ(row.status, 2);
  EXPECT_EQ(row.out, "");
  // For a catalogue row the message gives the name of the row's own file, where --files gives the
  // name as it was typed.
  EXPECT_EQ(row.err,
            "talvorx2: CLNORG.dat:2: species name holds control characters (import refuses "
            "them): nothing written\n");
}

}  // namespace
}  // namespace talvorx
