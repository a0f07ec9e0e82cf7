#include "cli/database_check.h"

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

}  // namespace
}  // namespace talvorx
