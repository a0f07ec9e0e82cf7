// tabulate of the real programs: a lab's strains become a matrix, the matrix imported with
// --missing 50 becomes a database, and that database identifies the same strains as their own
// species; a table with faults names every one of them and writes nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/scripted_run.h"
#include "tests/test_folder.h"

namespace talvorx {
namespace {

// Runs one of the two editions in folder, which is where relative names such as "strains.csv" are
// looked up and where import writes its files.
Outcome RunProgram(const std::vector<std::string>& arguments, const std::string& folder,
                   const std::string& program = TALVORX2_PROGRAM, const std::string& input = "") {
  ScriptedOptions options;
  options.program = program;
  options.arguments = arguments;
  options.folder = folder;
  return RunScripted(input, options);
}

// Opened as binary so that \r\n reaches the comparison unchanged. A file that cannot be opened
// gives an empty string, which then fails against the expected text.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Three species of a lab, Beta's strains between Alpha's, a test not done now and then and one
// Gamma never had done; a note row and a note column as a lab keeps them.
constexpr const char* kStrains =
    "# confirmed by sequencing, 2026\n"
    "species,strain,Indole,Urease,Citrate,Motility,#freezer,Oxidase\n"
    "Alpha,A1,+,+,-,+,box 1,-\n"
    "Alpha,A2,+,+,-,+,box 1,-\n"
    "Beta,B1,-,-,+,+,box 2,-\n"
    "Alpha,A3,+,-,-,+,box 1,0\n"
    "Beta,B2,-,0,+,+,,-\n"
    "Gamma,G1,-,+,+,,box 3,+\n"
    "Gamma,G2,-,+,+,,box 3,+\n"
    "Gamma,G3,-,+,-,,box 3,+\n";

// The same strains as identify reads them, one a line: STRAIN,RESULTS.
constexpr const char* kIsolates =
    "A1,++-+-\n"
    "A2,++-+-\n"
    "B1,--++-\n"
    "A3,+--+0\n"
    "B2,-0++-\n"
    "G1,-++0+\n"
    "G2,-++0+\n"
    "G3,-+-0+\n";

// Each step feeds the next with its real output: the matrix goes into import as tabulate wrote it,
// and import's three files go into identify.
TEST(Tabulate, StrainsBecomeADatabaseThatIdentifiesThemAsTheirOwnSpecies) {
  TestFolder folder;
  folder.Write("strains.csv", kStrains);
  const Outcome tabulated = RunProgram({"tabulate", "strains.csv"}, folder.path());
  EXPECT_EQ(tabulated.status, 0) << tabulated.err;
  EXPECT_EQ(tabulated.err, "");
  // A cell is the share of + among the strains with a + or -. Alpha's Urease is 2 of 3, 66.7;
  // Beta's is 0 of 1, since B2's 0 is not counted. Gamma has no Motility result, so its cell stays
  // empty rather than 0. Species come in the order first met, the # row and column are dropped,
  // and #strains is added.
  EXPECT_EQ(tabulated.out,
            "species,Indole,Urease,Citrate,Motility,Oxidase,#strains\r\n"
            "Alpha,100,66.7,0,100,0,3\r\n"
            "Beta,0,0,100,100,0,2\r\n"
            "Gamma,0,100,66.7,,100,3\r\n");

  folder.Write("matrix.csv", tabulated.out);
  // --missing 50 gives a value to Gamma's empty Motility. The #strains column does not become a
  // test, as the five names checked below show.
  const Outcome imported =
      RunProgram({"import", "matrix.csv", "--out", "lab-", "--missing", "50"}, folder.path());
  EXPECT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(ReadFile(folder.File("lab-ORG.dat")), "Alpha\r\nBeta\r\nGamma\r\n");
  EXPECT_EQ(ReadFile(folder.File("lab-TES.dat")),
            "Indole\r\nUrease\r\nCitrate\r\nMotility\r\nOxidase\r\n");
  // 66.7 % is 6.67; 100 % and 0 % are held at 9.90 and 0.10; Gamma's motility is 50 %.
  EXPECT_EQ(ReadFile(folder.File("lab-DAT.dat")),
            "9.90,6.67,0.10,9.90,0.10\r\n"
            "0.10,0.10,9.90,9.90,0.10\r\n"
            "0.10,9.90,6.67,5.00,9.90\r\n");

  // The results in kIsolates stand in the order of the tests in lab-TES.dat, since an isolate line
  // carries no test names.
  const Outcome identified = RunProgram(
      {"identify", "--files", "lab-ORG.dat", "lab-TES.dat", "lab-DAT.dat", "--format", "tsv"},
      folder.path(), TALVORX2_PROGRAM, kIsolates);
  EXPECT_EQ(identified.status, 0) << identified.err;
  // Each strain's best match: the row of rank 1 names the strain and its species.
  std::vector<std::string> best;
  std::istringstream rows(identified.out);
  // Only the first three cells of a row are read: strain, rank, species. A header row or a lower
  // rank does not have "1" as its second cell and is passed over.
  for (std::string row; std::getline(rows, row);) {
    std::istringstream cells(row);
    std::string strain, rank, species;
    std::getline(cells, strain, '\t');
    std::getline(cells, rank, '\t');
    std::getline(cells, species, '\t');
    if (rank == "1") best.push_back(strain + " " + species);
  }
  // The matches come in the order of the isolates, not grouped by species, so A3 follows B1 as in
  // the input.
  EXPECT_EQ(best, (std::vector<std::string>{"A1 Alpha", "A2 Alpha", "B1 Beta", "A3 Alpha",
                                            "B2 Beta", "G1 Gamma", "G2 Gamma", "G3 Gamma"}))
      << identified.out;
}

// The README shows this run of the example and the isolate it identifies.
TEST(Tabulate, TheExampleGivesTheMatrixTheReadmeShows) {
  // This folder is in the source tree and is only read. The matrix and the imported files go to a
  // temporary folder instead.
  const std::string example = std::string(TALVORX_SOURCE_DIR) + "/examples/own";
  const Outcome run = RunProgram({"tabulate", "strains.csv"}, example);
  EXPECT_EQ(run.status, 0) << run.err;
  // 33.3 is one + among Alpha coccus's three strains.
  EXPECT_EQ(run.out,
            "species,Catalase,Oxidase,Motility,Urease,#strains\r\n"
            "Alpha coccus,100,0,33.3,100,3\r\n"
            "Beta coccus,0,100,0,0,2\r\n");
  TestFolder folder;
  folder.Write("matrix.csv", run.out);
  EXPECT_EQ(RunProgram({"import", "matrix.csv", "--out", "lab-", "--missing", "50"}, folder.path())
                .status,
            0);
  // The four results answer Catalase, Oxidase, Motility and Urease in that order. + - - + fits
  // Alpha coccus, whose Motility of 33.3 makes a - the likelier result.
  const Outcome identified = RunProgram(
      {"identify", "--files", "lab-ORG.dat", "lab-TES.dat", "lab-DAT.dat", "--format", "csv"},
      folder.path(), TALVORX2_PROGRAM, "AC-1,+--+\n");
  // The leading line end ties the match to the start of a row, and the second cell, 1, is the
  // rank. The cells after 1.000 are left unchecked.
  EXPECT_NE(identified.out.find("\r\nAC-1,1,Alpha coccus,1.000,"), std::string::npos)
      << identified.out;
}

TEST(Tabulate, BothEditionsWriteTheSameMatrixInEachFormat) {
  TestFolder folder;
  // =Gas has one + in two strains, 50. The Indole test was done on one strain and was +, so it is
  // 100, not 50. The names test the writing: =Gas gains a leading apostrophe, the species that
  // already has one gets no second, and the comma needs quotes in CSV but not in TSV.
  folder.Write("strains.tsv",
               "species\tstrain\t=Gas\tIndole, 24 h\n"
               "'-Odd one\t1\t+\t+\n"
               "'-Odd one\t2\t-\t\n");
  const struct {
    const char* format;
    std::string out;
  } cases[] = {
      {"csv",
       "species,'=Gas,\"Indole, 24 h\",#strains\r\n"
       "'-Odd one,50,100,2\r\n"},
      {"tsv",
       "species\t'=Gas\tIndole, 24 h\t#strains\n"
       "'-Odd one\t50\t100\t2\n"},
  };
  // Both editions are held to the same literal text, not just to each other, so a change made
  // alike in both still fails.
  for (const std::string program : {TALVORX2_PROGRAM, TALVORX_PROGRAM}) {
    for (const auto& c : cases) {
      // The format is given in the joined form, --format=csv, while the tests above give it as two
      // arguments.
      const Outcome run = RunProgram(
          {"tabulate", "strains.tsv", std::string("--format=") + c.format}, folder.path(), program);
      EXPECT_EQ(run.status, 0) << program << " " << c.format << "\n" << run.err;
      EXPECT_EQ(run.out, c.out) << program << " " << c.format;
    }
  }
}

TEST(Tabulate, EveryFaultIsNamedAndNothingIsWritten) {
  TestFolder folder;
  // Three rows are faulty, each in its own way: A1 comes again under Alpha, a result holds an
  // escape sequence, and a cell is missing. The other rows are good, yet no matrix may come of
  // them.
  folder.Write("strains.csv",
               "species,strain,Indole,Urease\n"
               "Alpha,A1,+,-\n"
               "Beta,B1,-,-\n"
               "Alpha,A1,+,+\n"
               "Beta,B2,\x1B[31m,-\n"
               "Beta,B3,+\n");
  const Outcome run = RunProgram({"tabulate", "strains.csv"}, folder.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  // A fault is placed by row, counting the header as 1, and by cell: 4:2 is the strain's cell and
  // 5:3 is Indole's. A row of the wrong length has no cell to blame, so it gets the row alone. The
  // escape byte is written as ?, so it cannot act on the terminal. The last line counts the
  // faults.
  EXPECT_EQ(run.err,
            "strains.csv:4:2: error: strain \"A1\" named twice for \"Alpha\" (first on line 2)\n"
            "strains.csv:5:3: error: test \"Indole\": \"?[31m\" is not a result (+, - or 0, or "
            "empty for not done)\n"
            "strains.csv:6: error: 3 cells where the header has 4\n"
            "talvorx2: 3 errors in strains.csv: nothing written\n");

  // A table that cannot be read at all is status 2, against 1 for one that is read and found
  // faulty. The second case names a folder, which gets its own message.
  const struct {
    std::string strains;
    std::string err;
  } unreadable[] = {
      {"none.csv", "talvorx2: File not found: none.csv\n"},
      {".", "talvorx2: Not a file: .\n"},
      {"sub/none.csv", "talvorx2: File not found: sub/none.csv\n"},
  };
  for (const auto& c : unreadable) {
    const Outcome run_unreadable = RunProgram({"tabulate", c.strains}, folder.path());
    EXPECT_EQ(run_unreadable.status, 2) << c.strains;
    EXPECT_EQ(run_unreadable.out, "") << c.strains;
    EXPECT_EQ(run_unreadable.err, c.err) << c.strains;
  }
}

}  // namespace
}  // namespace talvorx
