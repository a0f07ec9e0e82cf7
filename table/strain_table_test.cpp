/*
 * Feeds whole tables as text to ReadStrainTable and compares what comes back as short strings.
 * Counts turns the table half of a reading into one string for each species, and Faults turns the
 * fault half into the lines TableFaultLine prints. Both keep the order of the reading, so an
 * expected string checks order as well as content. Good tables must give an empty fault string;
 * the faulty ones are compared by their faults alone.
 */
#include "table/strain_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talvorx {
namespace {

// The faults as the command line names them in a table "s".
std::string Faults(const StrainReading& reading) {
  std::string out;
  for (const Fault& fault : reading.faults) out += TableFaultLine("s", fault) + "\n";
  return out;
}

// Each species as "name strains: positive/done ...".
std::vector<std::string> Counts(const StrainTable& table) {
  std::vector<std::string> counts;
  for (const SpeciesStrains& species : table.species) {
    std::string line = species.name;
    line.append(" ").append(std::to_string(species.strains)).append(":");
    // One index serves both vectors, because the reader sizes done and positive alike from
    // test_names when it adds a species. A test no strain had done shows as 0/0.
    for (size_t test = 0; test < species.done.size(); ++test) {
      line.append(" ").append(std::to_string(species.positive[test]));
      line.append("/").append(std::to_string(species.done[test]));
    }
    counts.push_back(line);
  }
  return counts;
}

// In the second table A holds a 0 and a minus, so one strain had it done and none was positive,
// 0/1; C holds a plus and an en dash, 1/2. In the third the note column gives no test but keeps
// its place, so B is still read from the fifth cell. The row there has 8 cells where the header
// uses 5, and its empty surplus is no fault.
TEST(StrainTableTest, CountsEachSpeciesStrainsInTheOrderTheSpeciesFirstAppear) {
  const struct {
    const char* what;
    std::string table;
    std::vector<std::string> tests;
    std::vector<std::string> counts;
  } cases[] = {
      {"a species' rows apart, the other species between them",
       "species,strain,Indole,Urease\n"
       "Alpha,A1,+,-\n"
       "Beta,B1,-,-\n"
       "Alpha,A2,+,+\n"
       "Alpha,A3,-,+\n",
       {"Indole", "Urease"},
       {"Alpha 3: 2/3 2/3", "Beta 1: 0/1 0/1"}},
      {"0 and an empty cell are not done; the Unicode minus and the en dash are -",
       "species,strain,A,B,C\n"
       "Alpha,1,0,,+\n"
       "Alpha,2,\xE2\x88\x92,,\xE2\x80\x93\n",
       {"A", "B", "C"},
       {"Alpha 2: 0/1 0/0 1/2"}},
      {"headings in any case, notes, a note column, padding, a byte order mark, CR LF",
       "\xEF\xBB\xBF# our strains, 2026\r\n"
       "Species,STRAIN,A,#where,B,,\r\n"
       "Alpha,1,+,freezer 3,-,,,\r\n"
       "\r\n"
       "# Beta,2,+,,+\r\n",
       {"A", "B"},
       {"Alpha 1: 1/1 0/1"}},
      {"tabs; the names lose the guard export puts in front of them",
       "species\tstrain\t'+Gas\n"
       "'=Alpha\t'-1\t+\n",
       {"+Gas"},
       {"=Alpha 1: 1/1"}},
      {"a strain's name may stand again under another species",
       "species;strain;A\nAlpha;S1;+\nBeta;S1;-\n",
       {"A"},
       {"Alpha 1: 1/1", "Beta 1: 0/1"}},
  };
  for (const auto& c : cases) {
    const StrainReading reading = ReadStrainTable(c.table);
    EXPECT_EQ(Faults(reading), "") << c.what;
    EXPECT_EQ(reading.table.test_names, c.tests) << c.what;
    EXPECT_EQ(Counts(reading.table), c.counts) << c.what;
  }
}

TEST(StrainTableTest, EveryFaultIsNamedAtItsLineAndColumn) {
  const StrainReading reading = ReadStrainTable(
      "name,strain,Indole,Urease,Indole\n"
      "Alpha,A1,+,-,+\n"
      "Alpha,A1,+,x,-\n"
      "Beta,,pos,-,+\n"
      "Gamma,G1,+\n"
      "Al\"pha,A9,+,+,+\n"
      "Alpha,A2,+,-,+,extra\n");
  EXPECT_EQ(Faults(reading),
            "s:1:1: error: heading \"name\" where a table of strains has \"species\"\n"
            "s:1:5: error: duplicate test name \"Indole\" (first in column 3)\n"
            "s:3:2: error: strain \"A1\" named twice for \"Alpha\" (first on line 2)\n"
            "s:3:4: error: test \"Urease\": \"x\" is not a result (+, - or 0, or empty for not "
            "done)\n"
            "s:4:2: error: empty strain name\n"
            "s:4:3: error: test \"Indole\": \"pos\" is not a result (+, - or 0, or empty for not "
            "done)\n"
            "s:5: error: 3 cells where the header has 5\n"
            "s:6:1: error: species name holds a double quote, which the database files cannot "
            "hold\n"
            "s:7: error: 6 cells where the header has 5\n");
}

// In the third table the missing strain heading is found before "no tests" but sorts after it, as
// column 2 follows column 0. The unclosed quote swallows the A2 row too, so its record ends at 2
// cells of 3 without a second fault for the count.
TEST(StrainTableTest, FaultsOfTheWholeTable) {
  const struct {
    const char* what;
    std::string table;
    std::string faults;
  } cases[] = {
      {"nothing but notes", "# nothing yet\n\n", "s: error: no tests\ns: error: no strains\n"},
      {"a header and no strains", "species,strain,A\n", "s: error: no strains\n"},
      {"no tests, the strain heading missing", "species\nAlpha\n",
       "s:1: error: no tests\n"
       "s:1:2: error: heading \"\" where a table of strains has \"strain\"\n"},
      {"not UTF-8", "species,strain,A\nB\xE9ta,1,+\n",
       "s:2: error: the text is not UTF-8 (a spreadsheet's CSV in a Windows code page?): save "
       "the table as CSV UTF-8\n"},
      {"a quoted cell never closed, where it opens", "species,strain,A\nAlpha,\"A1,+\nAlpha,A2,+\n",
       "s:2:2: error: the quoted cell is never closed\n"},
      {"quotes under a test are named by the test",
       "species,strain,A,B\nAlpha,A1,\"+\"x,+\nAlpha,A2,+,\"-\nAlpha,A3,+,+\n",
       "s:2:3: error: test \"A\": text after the closing quote of a quoted cell\n"
       "s:3:4: error: test \"B\": the quoted cell is never closed\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Faults(ReadStrainTable(c.table)), c.faults) << c.what;
  }
}

TEST(StrainTableTest, MoreValuesThanTheDialogueLoads) {
  // 2 species x 16384 tests: 32768 values, one more than the dialogue loads; import takes it.
  std::string header = "species,strain";
  std::string alpha = "Alpha,1";
  std::string beta = "Beta,1";
  for (int test = 1; test <= 16384; ++test) {
    header += ",T" + std::to_string(test);
    alpha += ",+";
    beta += ",-";
  }
  const StrainReading reading = ReadStrainTable(header + "\n" + alpha + "\n" + beta + "\n");
  EXPECT_EQ(Faults(reading), "");
  // These two checks end the test on a wrong size, before back() and the index 1 below could read
  // past the end.
  ASSERT_EQ(reading.table.species.size(), 2u);
  ASSERT_EQ(reading.table.test_names.size(), 16384u);
  EXPECT_EQ(reading.table.test_names.back(), "T16384");
  EXPECT_EQ(Counts(reading.table)[1].substr(0, 12), "Beta 1: 0/1 ");
}

}  // namespace
}  // namespace talvorx
