#include "check/database_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talvorx {
namespace {

std::string Names(const std::string& stem, int count) {
  std::string text;
  for (int k = 1; k <= count; ++k) text += stem + std::to_string(k) + "\r\n";
  return text;
}

struct LineCase {
  int species;
  int tests;
  bool catalogue;  // the counts are the catalogue row's, not the name files'
  std::string values;
  std::vector<std::string> findings;  // of the probability file
};

// A line of the probability file that holds another number of values than most of the first S
// lines: an error when values are missing (it is most likely where), a warning when the values
// are all there, only spread otherwise.
TEST(DatabaseCheckTest, NamesTheLinesOfAnotherLengthAmongTheFirstSpeciesCountLines) {
  const LineCase cases[] = {
      // One line per species, one short.
      {4,
       3,
       false,
       "5,5,5\r\n5,5,5\r\n5,5\r\n5,5,5\r\n",
       {"dat:3: error: 2 values where most lines have 3",
        "dat:4: error: 11 values for 4 species x 3 tests, 1 missing"}},
      // A long line and a short one: every value is there.
      {5,
       3,
       true,
       "5,5,5\r\n5,5,5\r\n5,5,5,5\r\n5,5\r\n5,5,5\r\n5\r\n",
       {"dat:3: warning: 4 values where most lines have 3",
        "dat:4: warning: 2 values where most lines have 3"}},
      // A row that reads the first 3 of 5 lines: the lines after the third are not looked at.
      {3, 2, true, "5,5\r\n5,5\r\n5,5\r\n5\r\n5,5,5\r\n", {}},
      // No number of values holds a majority of the lines.
      {4,
       3,
       false,
       "5,5,5\r\n5,5,5\r\n5,5\r\n5,5\r\n",
       {"dat:4: error: 10 values for 4 species x 3 tests, 2 missing"}},
      // One value a line, and all values on one line.
      {2, 3, false, "5\r\n5\r\n5\r\n5\r\n5\r\n5\r\n", {}},
      {2, 3, false, "5,5,5,5,5,5\r\n", {}},
      // A single value on a line of its own among lines of three; the fourth line makes up for it.
      {3,
       3,
       false,
       "5,5,5\r\n5\r\n5,5,5\r\n5,5\r\n",
       {"dat:2: warning: 1 value where most lines have 3"}},
  };
  for (const LineCase& c : cases) {
    CheckInput input;
    input.names = {"org", "tes", "dat"};
    input.bytes = {Names("Species ", c.species), Names("Test ", c.tests), c.values};
    input.counted_from_names = !c.catalogue;
    input.species_count = c.species;
    input.test_count = c.tests;
    const CheckResult result = CheckDatabaseFiles(input);
    std::vector<std::string> findings;
    for (const Finding& finding : result.findings) {
      if (finding.file == 2) findings.push_back(FindingLine(input, finding));
    }
    EXPECT_EQ(findings, c.findings) << c.values;
  }
}

CheckInput OwnDatabase(int species, int tests, const std::string& values) {
  CheckInput input;
  input.names = {"org", "tes", "dat"};
  input.bytes = {Names("Species ", species), Names("Test ", tests), values};
  return input;
}

// A test separates two species when their values, rounded half to even, differ by more than 6:
// the difference is taken of the two single-precision values, so 9.55 - 3.05 (6.50000024)
// separates them and 9.5 - 3 (6.5, rounded to 6) does not.
TEST(DatabaseCheckTest, SeparatesByTheRoundedDifferenceOfTheSingleValues) {
  const struct {
    const char* values;
    bool separated;
  } cases[] = {
      {"9.55\r\n3.05\r\n", true},  {"3.05\r\n9.55\r\n", true}, {"9.5\r\n3\r\n", false},
      {"1\r\n7.5\r\n", false},     {"8.5\r\n1\r\n", true},     {"0.01\r\n9.99\r\n", true},
      {"9.99\r\n3.49\r\n", false}, {"7.52\r\n1.01\r\n", true},
  };
  for (const auto& c : cases) {
    const CheckResult result = CheckDatabaseFiles(OwnDatabase(2, 1, c.values));
    std::vector<std::string> notes;
    for (const Finding& finding : result.findings) {
      if (finding.message.find("no test separates") != std::string::npos) {
        notes.push_back(FindingLine(CheckInput{}, finding));
      }
    }
    const std::vector<std::string> expected =
        c.separated ? std::vector<std::string>{}
                    : std::vector<std::string>{
                          ":2: note: \"Species 1\" and \"Species 2\": no test separates them by "
                          "more than 6.5"};
    EXPECT_EQ(notes, expected) << c.values;
  }
}

// The findings come one by one in the order they are listed, the faults of the files first;
// a finding refused stops the check there.
TEST(DatabaseCheckTest, HandsOnEachFindingAndStopsAtTheFirstRefused) {
  // A duplicate name, then the notes: three identical rows give three pair notes and three
  // typical-profile notes.
  CheckInput input = OwnDatabase(3, 1, "5\r\n5\r\n5\r\n");
  input.bytes[0] = "A\r\nA\r\nB\r\n";
  const CheckResult all = CheckDatabaseFiles(input);
  ASSERT_EQ(all.findings.size(), 7u);
  EXPECT_EQ(FindingLine(input, all.findings[0]),
            "org:2: warning: duplicate species name \"A\" (first on line 1)");
  EXPECT_EQ(FindingLine(input, all.findings[1]),
            "org:2: note: \"A\" and \"A\": identical rows, no test separates them");
  for (int taken = 0; taken <= 3; ++taken) {
    std::vector<std::string> handed;
    const CheckCounts counts = CheckDatabaseFiles(input, [&](const Finding& finding) {
      handed.push_back(FindingLine(input, finding));
      return static_cast<int>(handed.size()) <= taken;
    });
    EXPECT_TRUE(counts.stopped);
    ASSERT_EQ(handed.size(), static_cast<size_t>(taken) + 1);
    for (size_t k = 0; k < handed.size(); ++k) {
      EXPECT_EQ(handed[k], FindingLine(input, all.findings[k]));
    }
    EXPECT_EQ(counts.warnings + counts.notes, taken);
  }
}

}  // namespace
}  // namespace talvorx
