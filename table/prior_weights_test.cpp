/*
 * Runs ReadSpeciesPrior on small tables held in strings and compares either the weights or the
 * fault lines as TableFaultLine writes them. Both table tests use the same three species, one with
 * a comma in its name, so that its cell is quoted in a comma table and stands bare in one of tabs.
 * ParseWeight is tested alone for the forms of number it takes.
 */
#include "table/prior_weights.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table/table_fault.h"
#include "tests/group_fixture.h"

namespace talvorx {
namespace {

// The order of the names fixes the order of the expected weights; the test values play no part in
// reading a prior.
GroupDatabase ThreeSpecies() {
  return MakeGroup({"Alpha", "Beta coccus", "Gamma, var. 2"}, NumberedTests(1),
                   {{5.0f}, {5.0f}, {5.0f}})
      .database;
}

TEST(SpeciesPrior, ReadsNamesAndWeightsAsImportReadsTables) {
  struct Case {
    const char* name;
    std::string table;
    std::optional<double> default_weight;
    std::vector<double> weights;
  };
  const Case cases[] = {
      {"header, notes, blanks",
       "# blood\nspecies,weight\n\n Alpha , 2\nBeta coccus,0.5\n"
       "\"Gamma, var. 2\",1e1\n",
       std::nullopt,
       {2.0, 0.5, 10.0}},
      {"no header, tabs, byte order mark, CR LF",
       "\xEF\xBB\xBF"
       "Beta coccus\t3\r\nAlpha\t0\r\n"
       "Gamma, var. 2\t1\r\n",
       std::nullopt,
       {0.0, 3.0, 1.0}},
      {"the default for those left out", "Beta coccus;4\n", 0.25, {0.25, 4.0, 0.25}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SpeciesPrior prior = ReadSpeciesPrior(c.table, ThreeSpecies(), c.default_weight);
    // A fault fails the case with its own text, where the empty weights alone would not say why.
    for (const Fault& fault : prior.faults) ADD_FAILURE() << TableFaultLine("p", fault);
    EXPECT_EQ(prior.weights, c.weights);
  }
}

TEST(SpeciesPrior, EachFaultIsNamedAtItsLine) {
  struct Case {
    std::string table;
    std::vector<std::string> faults;
  };
  // Rows with a bad weight or an extra cell still name their species, so no "has no weight" fault
  // follows for them. "Alpha,-1" in the first row is judged as data, since -1 is a number.
  const Case cases[] = {
      {"species,weight\nAlpha,1\nalpha,1\nBeta coccus,1,x\n\"Gamma, var. 2\",1\n",
       {"p.csv:3: error: \"alpha\" is not a species of the database",
        "p.csv:4: error: a row holds a species name and its weight, nothing after them"}},
      {"Alpha,1\nBeta coccus,2\nAlpha,3\n\"Gamma, var. 2\",1\n",
       {"p.csv:3: error: \"Alpha\" is named twice, first at line 1"}},
      {"Alpha,-1\nBeta coccus,many\n\"Gamma, var. 2\"\n",
       {"p.csv:1: error: the weight of \"Alpha\" is \"-1\", not a number at least 0",
        "p.csv:2: error: the weight of \"Beta coccus\" is \"many\", not a number at least 0",
        "p.csv:3: error: the weight of \"Gamma, var. 2\" is missing"}},
      {"Alpha,0\nBeta coccus,0\n\"Gamma, var. 2\",0\n",
       {"p.csv: error: every weight is 0: no species could be named"}},
      {"Alpha,1\n",
       {"p.csv: error: \"Beta coccus\" has no weight: name it, or give the others' weight with "
        "--prior-default W",
        "p.csv: error: \"Gamma, var. 2\" has no weight: name it, or give the others' weight with "
        "--prior-default W"}},
      {"Alpha,\"1\n", {"p.csv:1:2: error: the quoted cell is never closed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    const SpeciesPrior prior = ReadSpeciesPrior(c.table, ThreeSpecies(), std::nullopt);
    std::vector<std::string> lines;
    for (const Fault& fault : prior.faults) lines.push_back(TableFaultLine("p.csv", fault));
    EXPECT_EQ(lines, c.faults);
    EXPECT_TRUE(prior.weights.empty());
  }
}

// from_chars takes no leading plus, "1 " leaves a blank unread, and 1e999 is out of a double's
// range.
TEST(SpeciesPrior, AWeightIsAFiniteNumberAtLeastZero) {
  for (const char* text : {"0", "1", "2.5", "1e-3", "1E3", "0.0"}) {
    EXPECT_TRUE(ParseWeight(text)) << text;
  }
  for (const char* text : {"", "-1", "+1", "1 ", "inf", "nan", "1e999", "1,5", "x"}) {
    EXPECT_FALSE(ParseWeight(text)) << text;
  }
}

}  // namespace
}  // namespace talvorx
