/*
 * Writes small files to a test folder, loads them and compares the resulting database or fault
 * with what is expected. The cases cover mixed item layouts, padding, surplus and lacking items,
 * faults in each of the three files, reading without counts, and the search for catalogue files.
 * The loading functions return an optional fault, so ASSERT_FALSE on a call means that it
 * succeeded.
 */
#include "db/loader.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "db/catalogue.h"
#include "tests/test_folder.h"
#include "text/utf8.h"

namespace talvorx {
namespace {

// The loaded database is a member, so tests look at database_ after Load. GoogleTest makes a new
// fixture object for each test, and nothing carries over between them.
class LoaderTest : public ::testing::Test {
 protected:
  // Loads three files of the given contents; the fault, if any.
  std::optional<Fault> Load(const std::string& organisms, const std::string& tests,
                            const std::string& probabilities, int32_t species, int32_t test_count) {
    // Some tests call Load more than once; starting from an empty database keeps an earlier result
    // from satisfying a later check.
    database_ = GroupDatabase{};
    return LoadGroupDatabase(
        NamedDatabaseFiles(folder_.Write("org.dat", organisms), folder_.Write("tes.dat", tests),
                           folder_.Write("dat.dat", probabilities)),
        species, test_count, std::string(kPadBlankCount, ' '), &database_);
  }

  TestFolder folder_;
  GroupDatabase database_;
};

TEST_F(LoaderTest, LoadsNamesValuesAndPadsTheTestNames) {
  // The nine values come in three layouts, by commas, by blanks and one to a line, yet fill the 3
  // x 3 matrix row by row. The quotes keep the comma inside the second species name.
  ASSERT_FALSE(Load("Escherichia coli\r\n\"Proteus, indole +\"\r\nKlebsiella\r\n",
                    "Gas\r\nIndole\r\nOrnithine decarboxyl\r\n",
                    "9.9,0.1,5\r\n1 2 3\r\n4\r\n5\r\n6\r\n", 3, 3));
  EXPECT_EQ(database_.species_count, 3);
  EXPECT_EQ(database_.test_count, 3);
  EXPECT_EQ(database_.species_names,
            (std::vector<std::string>{"Escherichia coli", "Proteus, indole +", "Klebsiella"}));
  // Names of 3, 6 and 20 characters all end up 20 characters long.
  EXPECT_EQ(database_.test_names,
            (std::vector<std::string>{"Gas" + std::string(17, ' '), "Indole" + std::string(14, ' '),
                                      "Ornithine decarboxyl"}));
  EXPECT_EQ(database_.longest_test_name, 20);
  const float expected[3][3] = {{9.9f, 0.1f, 5}, {1, 2, 3}, {4, 5, 6}};
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) {
      // The matrix counts from 1 and the expected array from 0.
      EXPECT_EQ(database_.probabilities.Get(i, j), expected[i - 1][j - 1]);
    }
  }
}

TEST_F(LoaderTest, PaddingGainsAtMostTwentyFiveBlanksAndCountsCharacters) {
  // This name sets the longest length: the first test name then lacks 30 blanks, more than the pad
  // text holds, and the third lacks one.
  const std::string forty(40, 'x');
  // A 39-character name in code page 437 with u-umlaut, sharp s and e-acute.
  const std::string umlauts =
      "Gr\x81"
      "n-Gro\xE1-caf\x82" +
      std::string(25, 'y');
  ASSERT_FALSE(
      Load("A\r\n", "ten chars.\r\n" + forty + "\r\n" + umlauts + "\r\n", "1 2 3\r\n", 1, 3));
  // Counting bytes would fail here: the third name has 39 characters but 42 bytes in UTF-8, as
  // three of its letters take two bytes each.
  EXPECT_EQ(database_.longest_test_name, 40);
  EXPECT_EQ(database_.TestName(1), "ten chars." + std::string(25, ' '));  // ends at 35
  EXPECT_EQ(CharacterCount(database_.TestName(1)), 35);
  EXPECT_EQ(database_.TestName(2), forty);
  EXPECT_EQ(CharacterCount(database_.TestName(3)), 40);  // 39 characters and one blank
  // Four bytes cover three characters: the single byte 81 hex of the file has become two bytes.
  EXPECT_EQ(database_.TestName(3).substr(0, 4), "Gr\xC3\xBC");
}

TEST_F(LoaderTest, ReadsOnlyTheLeadingItemsAndIgnoresTheRest) {
  // One file serving a smaller and a larger database, in two layouts.
  const std::string names = "S1\r\nS2\r\nS3\r\n";
  const std::string tests = "T1\r\nT2\r\n";
  // Both layouts hold the same six values. In the second, the byte 1A ends the text before the 7.
  // The literal is split there because the 7 would otherwise be taken as a further digit of the
  // hex escape.
  for (const std::string& values :
       {std::string("1,2\r\n3,4\r\n5,6\r\n"), std::string("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n\x1A"
                                                          "7")}) {
    ASSERT_FALSE(Load(names, tests, values, 2, 2));
    EXPECT_EQ(database_.species_names, (std::vector<std::string>{"S1", "S2"}));
    // The 2 x 2 database uses the first four values, so its last is 4; the 3 x 2 database below
    // uses all six of the same file.
    EXPECT_EQ(database_.probabilities.Get(2, 2), 4.0f);
    ASSERT_FALSE(Load(names, tests, values, 3, 2));
    EXPECT_EQ(database_.probabilities.Get(3, 2), 6.0f);
  }
}

TEST_F(LoaderTest, AnEmptyLineInTheProbabilityFileIsAValueZero) {
  // The items are 1, an empty one, 2 and 3. If the empty line were skipped, only three of the four
  // values needed would be there and the load would fail.
  ASSERT_FALSE(Load("A\r\nB\r\n", "T1\r\nT2\r\n", "1\r\n\r\n2\r\n3\r\n", 2, 2));
  EXPECT_EQ(database_.probabilities.Get(1, 2), 0.0f);
  EXPECT_EQ(database_.probabilities.Get(2, 1), 2.0f);
}

TEST_F(LoaderTest, FileFaultsNameTheCauseAndTheFile) {
  struct FaultCase {
    std::string organisms, tests, probabilities;  // "-" for no file, "/" for a folder
    std::string report;
    bool files_read;  // the fault lies in the items, found after every file was read
  };
  // Each case is loaded as 2 species and 1 test, so it needs two organism names, one test name and
  // two values. The second case also lacks an organism name, but the folder is reported: all files
  // are read before any item is counted. In the fourth, three values are more than enough, which
  // leaves the organism file as the only cause.
  const FaultCase cases[] = {
      {"-", "T\r\n", "1\r\n", "File not found: org.dat", false},
      {"A\r\n", "/", "1\r\n", "Not a file: tes.dat", false},
      {"A\r\nB\r\n", "T\r\n", "-", "File not found: dat.dat", false},
      {"A\r\n", "T\r\n", "1 2 3\r\n", "Input past end of file: org.dat", true},
      {"A\r\nB\r\n", "\x1AT\r\n", "1 2 3\r\n", "Input past end of file: tes.dat", true},
      {"A\r\nB\r\n", "T\r\n", "1\r\n", "Input past end of file: dat.dat", true},
      {"A\r\nB\r\n", "T\r\n", "", "Input past end of file: dat.dat", true},
  };
  for (const FaultCase& c : cases) {
    // A new folder for each case, so that a file marked as absent is not there from the case
    // before.
    TestFolder folder;
    // The files are named without a folder below, so they are found only while this folder is the
    // current one; the reports then show the bare names.
    CurrentFolder here(folder.path());
    const std::pair<const char*, const std::string*> files[] = {
        {"org.dat", &c.organisms}, {"tes.dat", &c.tests}, {"dat.dat", &c.probabilities}};
    for (const auto& [name, contents] : files) {
      if (*contents == "/") {
        std::filesystem::create_directory(folder.path() / name);
      } else if (*contents != "-") {
        folder.Write(name, *contents);
      }
    }
    const DatabaseFiles named = NamedDatabaseFiles("org.dat", "tes.dat", "dat.dat");
    DatabaseTexts texts;
    const std::optional<Fault> read_fault = ReadDatabaseFiles(named, 2, 1, &texts);
    // Reading alone must succeed exactly when the fault lies in the items; the full load below
    // must then report the fault in either case.
    EXPECT_EQ(!read_fault.has_value(), c.files_read) << c.report;
    GroupDatabase database;
    const std::optional<Fault> fault =
        LoadGroupDatabase(named, 2, 1, std::string(kPadBlankCount, ' '), &database);
    ASSERT_TRUE(fault.has_value()) << c.report;
    EXPECT_EQ(FileFaultReport(*fault), c.report);
  }
}

TEST_F(LoaderTest, FilesAreReadWholeWithOrWithoutCounts) {
  const DatabaseFiles named =
      NamedDatabaseFiles(folder_.Write("org.dat", "A\r\n"), folder_.Write("tes.dat", "T\r\n"),
                         folder_.Write("dat.dat", "1\r\n"));
  // A database of the user's own is read before it is counted: the counts stay as they were.
  DatabaseTexts texts;
  ASSERT_FALSE(ReadDatabaseFiles(named, &texts));
  // The bytes still have their line ends: splitting into items belongs to the second phase.
  EXPECT_EQ(texts.bytes, (std::array<std::string, 3>{"A\r\n", "T\r\n", "1\r\n"}));
  EXPECT_EQ(texts.names[2], named[2].name);
  EXPECT_EQ(texts.species_count, 0);
  // Counts below 1 are refused before any file is opened, a missing one included.
  const std::optional<Fault> fault =
      ReadDatabaseFiles(NamedDatabaseFiles("no-such-file", "", ""), 0, 1, &texts);
  ASSERT_TRUE(fault.has_value());
  // A fault of the counts carries no file name, and its report is the message alone.
  EXPECT_EQ(FileFaultReport(*fault), "A group database needs at least one species and one test");
}

TEST_F(LoaderTest, CatalogueFilesAreFoundWithoutRegardToLetterCase) {
  // The catalogue search starts in the current directory, which is why the test folder is made
  // current before the files are looked up.
  CurrentFolder here(folder_.path());
  // Row 15 spells its names in capitals; row 19 with a lower-case extension.
  const CatalogueEntry& row15 = CatalogueRow(15);
  // Makes sure that the catalogue spells this name in capitals; otherwise the lower-case file
  // written below would not test the matching.
  ASSERT_EQ(row15.organism_file, "ANORG6.DAT");
  std::string names, tests, values;
  // Names and values are made from the counts of the row, so the files hold exactly what the load
  // needs.
  for (int i = 1; i <= row15.species_count; ++i) names += "Species " + std::to_string(i) + "\r\n";
  for (int j = 1; j <= row15.test_count; ++j) tests += "Test " + std::to_string(j) + "\r\n";
  for (int v = 0; v < row15.species_count * row15.test_count; ++v) values += "5.5\r\n";
  folder_.Write("anorg6.dat", names);
  folder_.Write("AnTes6.Dat", tests);
  folder_.Write("ANDAT6.DAT", values);
  GroupDatabase database;
  ASSERT_FALSE(LoadGroupDatabase(CatalogueDatabaseFiles(15), row15.species_count, row15.test_count,
                                 std::string(kPadBlankCount, ' '), &database));
  EXPECT_EQ(database.species_count, 20);
  EXPECT_EQ(database.SpeciesName(20), "Species 20");
  EXPECT_EQ(database.probabilities.Get(20, 13), 5.5f);

  const CatalogueEntry& row19 = CatalogueRow(19);
  // No file of row 19 is written, so the organism file, read first, is the one reported, in the
  // catalogue's own spelling. The program's data folder is searched too, so the test relies on
  // that file not being there either.
  const std::optional<Fault> fault =
      LoadGroupDatabase(CatalogueDatabaseFiles(19), row19.species_count, row19.test_count,
                        std::string(kPadBlankCount, ' '), &database);
  ASSERT_TRUE(fault.has_value());
  EXPECT_EQ(FileFaultReport(*fault), "File not found: CRPORG.dat");
}

}  // namespace
}  // namespace talvorx
