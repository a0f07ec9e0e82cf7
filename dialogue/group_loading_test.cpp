/*
 * Checks how three text files, holding organism names, test names and probabilities, become the
 * session's group, and how a bad file ends the run instead. The fixture joins a console that
 * writes to a transcript with a session context. A test writes its files, loads them, then reads
 * both context_.group and the transcript. Tests that load more than once reset the group in
 * between, so that no check can be met by an earlier load.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/transcript.h"
#include "db/catalogue.h"
#include "dialogue/context.h"
#include "dialogue/group_steps.h"
#include "run/run_end.h"
#include "tests/memory_keyboard.h"
#include "tests/test_folder.h"
#include "text/utf8.h"

namespace talvorx {
namespace {

class LoaderTest : public ::testing::Test {
 protected:
  LoaderTest() : console_(transcript_, keyboard_), context_(console_, Edition::kTalvorx2) {
    context_.pad_blanks = std::string(25, ' ');
  }

  // The counts, not the lengths of the files, decide how many items are taken; a file may hold
  // more than they ask for.
  void Load(const std::string& organisms, const std::string& tests,
            const std::string& probabilities, int16_t species, int16_t test_count) {
    LoadGroupDatabase(context_, folder_.Write("org.dat", organisms),
                      folder_.Write("tes.dat", tests), folder_.Write("dat.dat", probabilities),
                      species, test_count);
  }

  // Runs a load that must end the run; returns the RunEnd.
  template <typename Loading>
  RunEnd ExpectRunEnd(Loading loading) {
    try {
      loading();
    } catch (const RunEnd& end) {
      return end;
    }
    // ADD_FAILURE records the failure without leaving the function, so a RunEnd must still be
    // returned for the caller's checks.
    ADD_FAILURE() << "the load did not end the run";
    return RunEnd{};
  }

  TestFolder folder_;
  // Members are constructed in the order declared: console_ is built on the transcript and the
  // keyboard, and context_ on console_, so this order must stay.
  Transcript transcript_;
  MemoryKeyboard keyboard_;
  Console console_;
  SessionContext context_;
};

TEST_F(LoaderTest, LoadsNamesValuesAndPadsTheTestNames) {
  // The quoted name keeps its comma, while in the value file commas, blanks and line ends all
  // separate values.
  Load("Escherichia coli\r\n\"Proteus, indole +\"\r\nKlebsiella\r\n",
       "Gas\r\nIndole\r\nOrnithine decarboxyl\r\n", "9.9,0.1,5\r\n1 2 3\r\n4\r\n5\r\n6\r\n", 3, 3);
  // ASSERT leaves the test here when there is no group; the lines below would otherwise
  // dereference an empty optional.
  ASSERT_TRUE(context_.group.has_value());
  const GroupDatabase& database = context_.group->database;
  EXPECT_EQ(database.species_count, 3);
  EXPECT_EQ(database.test_count, 3);
  EXPECT_EQ(database.species_names,
            (std::vector<std::string>{"Escherichia coli", "Proteus, indole +", "Klebsiella"}));
  // Names of 3, 6 and 20 characters all end up 20 characters long.
  EXPECT_EQ(database.test_names,
            (std::vector<std::string>{"Gas" + std::string(17, ' '), "Indole" + std::string(14, ' '),
                                      "Ornithine decarboxyl"}));
  EXPECT_EQ(database.longest_test_name, 20);
  const float expected[3][3] = {{9.9f, 0.1f, 5}, {1, 2, 3}, {4, 5, 6}};
  // Get counts species and tests from 1, the array from 0. The values run species by species, so
  // "1 2 3" on the second line belongs to species 2.
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) {
      EXPECT_EQ(database.probabilities.Get(i, j), expected[i - 1][j - 1]);
    }
  }
  EXPECT_EQ(context_.group->results.results, std::vector<std::string>(3));
  ASSERT_EQ(context_.group->scores.rows.size(), 3u);
  for (const ScoreRow& row : context_.group->scores.rows) {
    EXPECT_EQ(row.score, 0.0f);
    EXPECT_EQ(row.species, 0.0f);
    EXPECT_EQ(row.perfect, 0.0f);
  }
  EXPECT_EQ(transcript_.text(), "\n*ONE MOMENT, LOADING DATA BASES*\n");
}

TEST_F(LoaderTest, PaddingGainsAtMostTwentyFiveBlanksAndCountsCharacters) {
  const std::string forty(40, 'x');
  // A 39-character name in code page 437 with u-umlaut, sharp s and e-acute.
  const std::string umlauts =
      "Gr\x81"
      "n-Gro\xE1-caf\x82" +
      std::string(25, 'y');
  // The longest name sets the target width of 40, but a name gains no more than the 25 blanks of
  // pad_blanks: 10 characters need 30 and stop at 35, 39 need one.
  Load("A\r\n", "ten chars.\r\n" + forty + "\r\n" + umlauts + "\r\n", "1 2 3\r\n", 1, 3);
  ASSERT_TRUE(context_.group.has_value());
  const GroupDatabase& database = context_.group->database;
  EXPECT_EQ(database.longest_test_name, 40);
  EXPECT_EQ(database.TestName(1), "ten chars." + std::string(25, ' '));  // ends at 35
  EXPECT_EQ(CharacterCount(database.TestName(1)), 35);
  EXPECT_EQ(database.TestName(2), forty);
  // The three accented letters take two bytes each in UTF-8, so this name is 43 bytes long;
  // padding by bytes would have given it no blank.
  EXPECT_EQ(CharacterCount(database.TestName(3)), 40);  // 39 characters and one blank
  // substr counts bytes: G, r and the two bytes of the u-umlaut, which was the single byte 0x81 in
  // the file.
  EXPECT_EQ(database.TestName(3).substr(0, 4), "Gr\xC3\xBC");
}

TEST_F(LoaderTest, ReadsOnlyTheLeadingItemsAndIgnoresTheRest) {
  // One file serving a smaller and a larger database, in two layouts.
  const std::string names = "S1\r\nS2\r\nS3\r\n";
  const std::string tests = "T1\r\nT2\r\n";
  // The second literal is split after \x1A because a following 7 would be read as part of the
  // hexadecimal escape.
  for (const std::string& values :
       {std::string("1,2\r\n3,4\r\n5,6\r\n"), std::string("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n\x1A"
                                                          "7")}) {
    context_.group.reset();
    Load(names, tests, values, 2, 2);
    ASSERT_TRUE(context_.group.has_value());
    EXPECT_EQ(context_.group->database.species_names, (std::vector<std::string>{"S1", "S2"}));
    // With two tests per species, species 2 and test 2 is value (2-1)*2+2 = 4; below, species 3
    // and test 2 is value 6.
    EXPECT_EQ(context_.group->database.probabilities.Get(2, 2), 4.0f);
    context_.group.reset();
    Load(names, tests, values, 3, 2);
    ASSERT_TRUE(context_.group.has_value());
    EXPECT_EQ(context_.group->database.probabilities.Get(3, 2), 6.0f);
  }
}

TEST_F(LoaderTest, AnEmptyLineInTheProbabilityFileIsAValueZero) {
  // The four values are 1, 0, 2 and 3. If the empty line were skipped, 2 would move up to species
  // 1 and the file would be one value short.
  Load("A\r\nB\r\n", "T1\r\nT2\r\n", "1\r\n\r\n2\r\n3\r\n", 2, 2);
  ASSERT_TRUE(context_.group.has_value());
  EXPECT_EQ(context_.group->database.probabilities.Get(1, 2), 0.0f);
  EXPECT_EQ(context_.group->database.probabilities.Get(2, 1), 2.0f);
}

TEST_F(LoaderTest, FileFailuresEndTheRunNamingTheCause) {
  struct FailureCase {
    std::string organisms, tests, probabilities;  // "-" for no file, "/" for a folder
    std::string report;
    bool loading_line;  // the failure comes after "*ONE MOMENT..."
  };
  // Each load asks for two species and one test. In the second case org.dat is also a name short,
  // yet the folder is reported, because all files are read before their items are counted. In the
  // fifth, the \x1A ends the text before the T, leaving no test name.
  const FailureCase cases[] = {
      {"-", "T\r\n", "1\r\n", "File not found: org.dat", false},
      {"A\r\n", "/", "1\r\n", "Not a file: tes.dat", false},
      {"A\r\nB\r\n", "T\r\n", "-", "File not found: dat.dat", false},
      {"A\r\n", "T\r\n", "1 2 3\r\n", "Input past end of file: org.dat", true},
      {"A\r\nB\r\n", "\x1AT\r\n", "1 2 3\r\n", "Input past end of file: tes.dat", true},
      {"A\r\nB\r\n", "T\r\n", "1\r\n", "Input past end of file: dat.dat", true},
      {"A\r\nB\r\n", "T\r\n", "", "Input past end of file: dat.dat", true},
  };
  for (const FailureCase& c : cases) {
    TestFolder folder;
    // The load below names its files without a folder, so the case's own folder has to be the
    // current one.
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
    // Drops the output of the previous case, so that the final comparison sees this case alone.
    transcript_.TakeText();
    context_.group.reset();
    const RunEnd end =
        ExpectRunEnd([&] { LoadGroupDatabase(context_, "org.dat", "tes.dat", "dat.dat", 2, 1); });
    EXPECT_EQ(end.exit_status, 2) << c.report;
    EXPECT_EQ(end.message, c.report);
    EXPECT_FALSE(context_.group.has_value()) << c.report;
    const std::string loading = c.loading_line ? "\n*ONE MOMENT, LOADING DATA BASES*\n" : "";
    EXPECT_EQ(transcript_.text(), loading + "\n" + c.report + "\n");
  }
}

TEST_F(LoaderTest, CatalogueFilesAreFoundWithoutRegardToLetterCase) {
  CurrentFolder here(folder_.path());
  // Row 15 spells its names in capitals; row 19 with a lower-case extension.
  const CatalogueEntry& row15 = CatalogueRow(15);
  // Pins the catalogue's spelling; the file written below has to differ from it in case for the
  // test to mean anything.
  ASSERT_EQ(row15.organism_file, "ANORG6.DAT");
  std::string names, tests, values;
  for (int i = 1; i <= row15.species_count; ++i) names += "Species " + std::to_string(i) + "\r\n";
  for (int j = 1; j <= row15.test_count; ++j) tests += "Test " + std::to_string(j) + "\r\n";
  for (int v = 0; v < row15.species_count * row15.test_count; ++v) values += "5.5\r\n";
  folder_.Write("anorg6.dat", names);
  folder_.Write("AnTes6.Dat", tests);
  folder_.Write("ANDAT6.DAT", values);
  LoadCatalogueGroup(context_, 15);
  ASSERT_TRUE(context_.group.has_value());
  EXPECT_EQ(context_.group->database.species_count, 20);
  EXPECT_EQ(context_.group->database.SpeciesName(20), "Species 20");
  // The last species and last test, value 20*13 = 260, shows that the whole table was filled.
  EXPECT_EQ(context_.group->database.probabilities.Get(20, 13), 5.5f);

  context_.group.reset();
  transcript_.TakeText();
  const RunEnd end = ExpectRunEnd([&] { LoadCatalogueGroup(context_, 19); });
  EXPECT_EQ(end.exit_status, 2);
  // The report spells the name as the catalogue does, with its lower-case extension.
  EXPECT_EQ(end.message, "File not found: CRPORG.dat");
  EXPECT_EQ(transcript_.text(), "\nFile not found: CRPORG.dat\n");
}

}  // namespace
}  // namespace talvorx
