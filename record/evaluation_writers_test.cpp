/*
 * Checks the three writers against one small evaluation whose figures are set by hand, so that no
 * evaluation has to be run. Json and csv are compared as whole strings, which pins the order of
 * members and columns, the punctuation and the line ends. The text report is checked for its width
 * and for chosen rows. A change to a format therefore has to be made here as well.
 */
#include "record/evaluation_writers.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/group_fixture.h"
#include "text/utf8.h"

namespace talvorx {
namespace {

// Two species and two tests, one name long enough to be cut in the text and one that a
// spreadsheet would run as a formula; the figures are set by hand.
struct Fixture {
  // The comma in "Urease, 2 h" makes csv quote that field. The long name has 50 characters, more
  // than the species columns of the text hold.
  LoadedGroup group = MakeGroup({"Alpha", "=Beta with a name far longer than any column holds"},
                                {"Indole", "Urease, 2 h"}, {{9.9f, 0.1f}, {0.1f, 0.2f}});
  Evaluation evaluation;

  Fixture() {
    // The two separations round in different directions: 49.3499 down to 49.3 and 0.15 up to 0.2.
    evaluation.tests = {{1, 49.3499, 1}, {2, 0.15, 0}};
    evaluation.diagnostic_set = {{1, 1}};
    // With no pairs, json must show [] and csv the table's header without rows.
    evaluation.unseparated = {};
    // The scores are floats and must come out as 0.99871 and 0.00129, without the extra digits
    // they would show if widened to double.
    evaluation.species = {{1, 0.99871f, 1, 2, 0.00129f}, {2, 0.5f, 2, 1, 0.5f}};
    evaluation.self_test.samples = 4;
    evaluation.self_test.seed = 9;
    // The five counts of each species add up to the 4 samples: 3 + 0 + 1 + 0 + 0 and 1 + 1 + 0 + 1
    // + 1. The shares are thus 0.75 and 0.25, and their mean is the 0.5 set below.
    evaluation.self_test.species = {{1, 3, 0, 1, 0, 0}, {2, 1, 1, 0, 1, 1}};
    evaluation.self_test.identified_share = 0.5;
    // Species 2 comes first, so a writer that took the position in this list for the species
    // number would pair the wrong name and share.
    evaluation.self_test.lowest = {2, 1};
  }
};

TEST(EvaluationWritersTest, JsonIsOneObjectOfTheFourSections) {
  const Fixture fixture;
  // The name beginning with "=" stays as it is in json; the guard against formulas belongs to csv.
  EXPECT_EQ(
      EvaluationJson(fixture.group.database, fixture.evaluation),
      "{\"tests\":[{\"test\":\"Indole\",\"separation\":49.3,\"pairs_separated\":1},"
      "{\"test\":\"Urease, 2 h\",\"separation\":0.2,\"pairs_separated\":0}],"
      "\"diagnostic_set\":[{\"test\":\"Indole\",\"pairs_separated\":1}],\"unseparated\":[],"
      "\"species\":[{\"species\":\"Alpha\",\"typical_score\":0.99871,\"rank\":1,"
      "\"next_species\":\"=Beta with a name far longer than any column holds\","
      "\"next_score\":0.00129},{\"species\":\"=Beta with a name far longer than any column "
      "holds\",\"typical_score\":0.5,\"rank\":2,\"next_species\":\"Alpha\",\"next_score\":0.5}],"
      "\"self_test\":{\"samples\":4,\"seed\":9,\"identified_share\":0.5,\"species\":["
      "{\"species\":\"Alpha\",\"identified\":3,\"identified_as_other\":0,"
      "\"low_discrimination_first\":1,\"low_discrimination_other_first\":0,\"atypical\":0},"
      "{\"species\":\"=Beta with a name far longer than any column holds\",\"identified\":1,"
      "\"identified_as_other\":1,\"low_discrimination_first\":0,"
      "\"low_discrimination_other_first\":1,\"atypical\":1}]}}\n");
}

TEST(EvaluationWritersTest, CsvHasOneTableASectionNamedInItsFirstColumn) {
  const Fixture fixture;
  // The long name gets the leading "'" but no quotes, as it holds neither a comma nor a quote.
  EXPECT_EQ(
      EvaluationCsv(fixture.group.database, fixture.evaluation),
      "section,test,separation,pairs_separated\r\n"
      "tests,Indole,49.3,1\r\n"
      "tests,\"Urease, 2 h\",0.2,0\r\n"
      "section,test,pairs_separated\r\n"
      "diagnostic_set,Indole,1\r\n"
      "section,species,species\r\n"
      "section,species,typical_score,rank,next_species,next_score\r\n"
      "species,Alpha,0.99871,1,'=Beta with a name far longer than any column holds,0.00129\r\n"
      "species,'=Beta with a name far longer than any column holds,0.5,2,Alpha,0.5\r\n"
      "section,samples,seed,identified_share\r\n"
      "self_test,4,9,0.5\r\n"
      "section,species,identified,identified_as_other,low_discrimination_first,"
      "low_discrimination_other_first,atypical,identified_share\r\n"
      "self_test_species,Alpha,3,0,1,0,0,0.75\r\n"
      "self_test_species,'=Beta with a name far longer than any column holds,1,1,0,1,1,"
      "0.25\r\n"
      "section,species,identified_share\r\n"
      "lowest_share,'=Beta with a name far longer than any column holds,0.25\r\n"
      "lowest_share,Alpha,0.75\r\n");
}

TEST(EvaluationWritersTest, TextKeepsToEightyColumnsCuttingLongNames) {
  const Fixture fixture;
  const std::string text = EvaluationText(fixture.group.database, fixture.evaluation);
  std::istringstream lines(text);
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count) {
    // Characters are counted, not bytes: the "…" of a cut name takes three bytes in UTF-8 but one
    // column.
    EXPECT_LE(CharacterCount(line), 80) << line;
  }
  // An empty or broken-off report would pass the width check, so the number of lines is checked
  // too; this fixture gives 27.
  EXPECT_GT(count, 20);
  // The sections' rows as a reader sees them.
  for (
      const std::string row : {
          "Indole                                                      49.3               1\n",
          "Alpha                         0.999     1  =Beta with a name far longer \u2026  0.001\n",
          "=Beta with a name far longe\u2026  0.500     2  Alpha                           0.500\n",
          "Alpha                           3         0          1          0        0  75.0\n",
          "Identified as itself: 50.0 % (the mean over species)\n",
          "Self-test: 4 isolates a species drawn from its row, seed 9\n",
      }) {
    // Each row ends in its line feed, so blanks left at the end of a line would fail the search.
    // On failure the message shows the row and then the whole report.
    EXPECT_NE(text.find(row), std::string::npos) << row << text;
  }
}

}  // namespace
}  // namespace talvorx
