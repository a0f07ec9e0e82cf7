// The check subcommand of the real programs: a database with one fault of each kind, the notes
// on separation and typical profiles, and the bundled row 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "db/file_lookup.h"
#include "tests/scripted_run.h"
#include "tests/test_folder.h"

namespace talvorx {
namespace {

// Runs one program's check subcommand in a given folder and hands back its exit status, standard
// output and standard error for the tests to compare. Databases are named either by three files
// after --files, written into a temporary folder, or by a catalogue number after --row. The
// expected status is 0 when there are only warnings and notes, 1 when there is at least one error,
// and 2 when a file cannot be opened.
Outcome Check(const std::string& program, const std::vector<std::string>& database,
              const std::string& folder) {
  ScriptedOptions options;
  options.program = program;
  options.arguments = {"check"};
  // The database arguments go after the subcommand word, so the program sees check --files org tes
  // dat or check --row 1.
  options.arguments.insert(options.arguments.end(), database.begin(), database.end());
  options.folder = folder;
  // No keys are supplied, so the subcommand has to finish without asking anything.
  return RunScripted("", options);
}

// Five species and four tests, with a fault of each kind the files can hold.
class CheckFaults : public ::testing::Test {
 protected:
  // The faults depend on line positions: the expected messages quote file and line, so inserting
  // or removing a line here shifts the numbers in both tests of this fixture.
  CheckFaults() {
    // The empty third line still counts as a species, which gives five names, and therefore 5 x 4
    // = 20 expected values.
    folder_.Write("org",
                  "Alpha\r\nAlpha\r\n\r\n\"Beta\x01x\"\r\n"
                  "Gamma with a name of more than forty characters\r\n");
    folder_.Write("tes", "Glucose\r\nGluconate\r\nLactose\r\nLactose\r\n");
    folder_.Write("dat", "5,5,5,5\r\n5,abc,5,5\r\n0,5,5,10\r\n5,0.005,5,5\r\n5,5,5\r\n");
  }

  TestFolder folder_;
};

TEST_F(CheckFaults, ListsEveryFaultAtItsFileAndLine) {
  const Outcome run =
      Check(TALVORX2_PROGRAM, {"--files", "org", "tes", "dat"}, folder_.path().string());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "");
  // The whole output is compared, so order matters too: species names, test names, then values,
  // each by ascending line. The seven errors are org:3, dat:2, two at dat:3, dat:4 and two at
  // dat:5; the other five messages are warnings.
  EXPECT_EQ(run.out,
            "org:2: warning: duplicate species name \"Alpha\" (first on line 1)\n"
            "org:3: error: empty species name\n"
            "org:4: warning: species name holds control characters\n"
            "org:5: warning: species name of 47 characters, longer than the report's 39: its "
            "score moves to the next line\n"
            "tes:2: warning: test names \"Glucose\" (line 1) and \"Gluconate\" begin with the "
            "same four characters: the vertical headings cannot tell them apart\n"
            "tes:4: warning: duplicate test name \"Lactose\" (first on line 3)\n"
            "dat:2: error: \"abc\" is not a number (species 2, test 2)\n"
            "dat:3: error: value 0 leaves a logarithm undefined: values lie above 0 and below 10 "
            "(species 3, test 1)\n"
            "dat:3: error: value 10 leaves a logarithm undefined: values lie above 0 and below "
            "10 (species 3, test 4)\n"
            "dat:4: error: value 0.005 outside 0.01 to 9.99 (species 4, test 2)\n"
            "dat:5: error: 19 values for 5 species x 4 tests, 1 missing\n"
            "dat:5: error: 3 values where most lines have 4\n"
            "5 species, 4 tests: 7 errors, 5 warnings, 0 notes\n");
}

// Shares the fixture's files with the test above, so the differing counts come from the edition
// alone.
TEST_F(CheckFaults, TheEarlierEditionWarnsOfValuesOutsideTheScale) {
  const Outcome run =
      Check(TALVORX_PROGRAM, {"--files", "org", "tes", "dat"}, folder_.path().string());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("dat:4: warning: value 0.005 outside 0.01 to 9.99"), std::string::npos)
      << run.out;
  // Its report field is 49 characters wide.
  EXPECT_EQ(run.out.find("org:5:"), std::string::npos) << run.out;
  // Against the other edition, 0.005 moves from error to warning (7 - 1 = 6 errors), while the
  // 47-character name no longer warns, so the warnings stay at 5 - 1 + 1 = 5.
  EXPECT_NE(run.out.find("5 species, 4 tests: 6 errors, 5 warnings, 0 notes\n"), std::string::npos)
      << run.out;
}

TEST(Check, NotesSeparationAndTypicalProfilesWithoutFailing) {
  // D's typical isolate is A's and B's: it shares their scores and is named with its own.
  TestFolder folder;
  // These files end their lines in LF alone, where the fixture uses CR LF; both must be accepted.
  folder.Write("org", "A\nB\nC\nD\n");
  folder.Write("tes", "T1\nT2\n");
  // Four species by two tests need 8 values, so the fifth line is surplus. A and C differ by 9 - 1
  // = 8 and get no note; C and D differ by 7 - 1 = 6, which is within 6.5.
  folder.Write("dat", "9,1\n9,1\n1,9\n7,3\n5,5\n");
  const Outcome run =
      Check(TALVORX2_PROGRAM, {"--files", "org", "tes", "dat"}, folder.path().string());
  EXPECT_EQ(run.status, 0);
  // A's typical isolate is positive, then negative. The products are 0.9 x 0.9 = 0.81 for A and B,
  // 0.01 for C and 0.7 x 0.7 = 0.49 for D, 2.12 in all: 0.81 / 2.12 = 0.382 and 0.49 / 2.12 =
  // 0.231. For C's isolate it is 0.81 / 0.92 = 0.880. On the tie between A and B, the species
  // listed earlier ranks first.
  EXPECT_EQ(run.out,
            "dat:5: warning: values after the first 8 are not read\n"
            "org:2: note: \"A\" and \"B\": identical rows, no test separates them\n"
            "org:4: note: \"A\" and \"D\": no test separates them by more than 6.5\n"
            "org:4: note: \"B\" and \"D\": no test separates them by more than 6.5\n"
            "org:4: note: \"C\" and \"D\": no test separates them by more than 6.5\n"
            "org:1: note: typical isolate of \"A\": identification score 0.382\n"
            "org:2: note: typical isolate of \"B\" is not ranked first: its score 0.382, first "
            "\"A\" 0.382\n"
            "org:3: note: typical isolate of \"C\": identification score 0.880\n"
            "org:4: note: typical isolate of \"D\" is not ranked first: its score 0.231, first "
            "\"A\" 0.382\n"
            "4 species, 2 tests: 0 errors, 1 warning, 8 notes\n");
}

// Many species that no test separates: each lists ten partners by name and counts the rest, so
// the notes grow with the species, not with their pairs.
TEST(Check, PoorlySeparatedPartnersBeyondTenAreCounted) {
  TestFolder folder;
  std::string names;
  std::string values;
  // Thirteen is the smallest number that gives S1 twelve later partners, S2 eleven and S3 exactly
  // ten, so counts of two, one and none are all covered.
  for (int i = 1; i <= 13; ++i) {
    names += 'S';
    names += std::to_string(i);
    names += '\n';
    values += "5\n";
  }
  folder.Write("org", names);
  folder.Write("tes", "T1\n");
  folder.Write("dat", values);
  const Outcome run =
      Check(TALVORX2_PROGRAM, {"--files", "org", "tes", "dat"}, folder.path().string());
  EXPECT_EQ(run.status, 0);
  // S2 to S11 are the ten partners named for S1; S12 and S13 are only counted. The closing quote
  // in the search text keeps S1 from matching S10 to S13.
  EXPECT_NE(run.out.find("\"S1\" and \"S11\": identical rows"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("\"S1\" and \"S12\""), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("org:1: note: \"S1\" and 2 more species listed after it: no test "
                         "separates them by more than 6.5\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("\"S2\" and 1 more species"), std::string::npos) << run.out;
  // With exactly ten later partners, S4 to S13, nothing is left over and no counting note may
  // appear.
  EXPECT_EQ(run.out.find("\"S3\" and 0 more"), std::string::npos) << run.out;
}

TEST(Check, BundledRowOneHasNoFaultAndTwoIdenticalKlebsiellaRows) {
  for (const char* program : {TALVORX2_PROGRAM, TALVORX_PROGRAM}) {
    const Outcome run = Check(program, {"--row", "1"}, std::string(TALVORX_SOURCE_DIR) + "/data");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("CLNORG.dat:17: note: \"Klebsiella pneumoniae\" and \"Klebsiella "
                           "variicola\": identical rows, no test separates them\n"),
              std::string::npos)
        << run.out;
    // The text stops before the number of notes, which this test leaves open.
    EXPECT_NE(run.out.find("42 species, 18 tests: 0 errors, 0 warnings, "), std::string::npos)
        << run.out;
  }
}

TEST(Check, SpeciesNamesThatDifferOnlyInLetterCaseAreWarnedOf) {
  TestFolder folder;
  folder.Write("org", "Proteus mirabilis\r\nProteus Mirabilis\r\n");
  folder.Write("tes", "Urease\r\n");
  folder.Write("dat", "9\r\n1\r\n");
  const Outcome run =
      Check(TALVORX2_PROGRAM, {"--files", "org", "tes", "dat"}, folder.path().string());
  EXPECT_EQ(run.status, 0) << run.out;
  // Position 0 requires the warning to be the very first output, not merely present.
  EXPECT_EQ(run.out.find("org:2: warning: species names \"Proteus mirabilis\" (line 1) and "
                         "\"Proteus Mirabilis\" differ only in letter case\n"),
            0u)
      << run.out;
}

// A species added to row 1's organism file alone would never be read: the check says so, once.
TEST(Check, ANameAfterTheRowsCountsIsNamed) {
  TestFolder folder;
  const std::string data = std::string(TALVORX_SOURCE_DIR) + "/data/";
  for (const char* name : {"CLNTES.dat", "CLNDAT.dat"}) {
    std::filesystem::copy_file(data + name, folder.path() / name);
  }
  std::ifstream organisms(data + "CLNORG.dat", std::ios::binary);
  folder.Write("CLNORG.dat", std::string(std::istreambuf_iterator<char>(organisms), {}) +
                                 "Escherichia albertii\r\n");
  const Outcome run = Check(TALVORX2_PROGRAM, {"--row", "1"}, folder.path().string());
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out.find("CLNORG.dat:43: warning: 43 species names, the catalogue row has 42: "
                         "those after the first 42 are never read\n"),
            0u)
      << run.out;
  // The summary keeps the catalogue's 42 species, and its single warning shows that the surplus
  // name is reported once.
  EXPECT_NE(run.out.find("\n42 species, 18 tests: 0 errors, 1 warning, "), std::string::npos)
      << run.out;
}

// Names holding a NUL or terminal controls: the output goes on to its summary, and no control
// character of a name reaches the terminal.
TEST(Check, NamesCannotCutTheOutputOrControlTheTerminal) {
  TestFolder folder;
  // The explicit length of 33 bytes is needed because a string built from the bare literal would
  // end at the NUL after Nul. It must be recounted whenever the text changes.
  folder.Write("org", std::string("Nul\0here\r\n\x1B[2JClear\x1B]52;c;aGk=\x07\r\n", 33));
  folder.Write("tes", "T1\r\n");
  folder.Write("dat", "9\r\n1\r\n");
  const Outcome run =
      Check(TALVORX2_PROGRAM, {"--files", "org", "tes", "dat"}, folder.path().string());
  EXPECT_EQ(run.status, 0) << run.out;
  for (const char c : run.out) {
    // The cast matters where char is signed: bytes from 0x80 up would be negative there and fail
    // the comparison.
    EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << run.out;
  }
  // Each control character is replaced by one question mark, so the text after the NUL survives.
  EXPECT_NE(run.out.find("\"Nul?here\""), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\"?[2JClear?]52;c;aGk=?\""), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\n2 species, 1 test: 0 errors, 2 warnings, "), std::string::npos)
      << run.out;
}

TEST(Check, AFileThatCannotBeReadEndsWithStatusTwo) {
  TestFolder folder;
  // The temporary folder is left empty, so the test relies on row 19's organism file being absent
  // from the other folders searched as well.
  const Outcome run = Check(TALVORX2_PROGRAM, {"--row", "19"}, folder.path().string());
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  // The message names the folders the catalogue file was looked for in.
  EXPECT_EQ(run.err, "talvorx2: File not found: CRPORG.dat (looked in " + folder.path().string() +
                         ", " + CatalogueFolders().back().string() + ")\n");
}

// The file's name is the user's: the terminal sees no control character of it.
TEST(Check, AFileNamedWithControlCharactersIsShownWithoutThem) {
  TestFolder folder;
  // None of the three files exists; the message names the organism file, the first argument.
  const Outcome run = Check(TALVORX2_PROGRAM, {"--files", "org\x1B]52;c;aGk=\x07", "tes", "dat"},
                            folder.path().string());
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "talvorx2: File not found: org?]52;c;aGk=?\n");
}

}  // namespace
}  // namespace talvorx
