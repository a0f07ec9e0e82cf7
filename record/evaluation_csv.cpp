/*
 * Writes a finished evaluation as csv, working out nothing itself but the rounded separation and
 * each species' share. The tables follow one another in one text, each opened by a header row
 * whose first field is the word section, so that a reader can split them by that column. Names
 * pass through CsvField first, because AppendRow joins its fields exactly as it gets them.
 */
#include <string_view>

#include "record/csv_field.h"
#include "record/evaluation_writers.h"
#include "text/written_numbers.h"

namespace talvorx {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// One row: the section's name, then the fields, each already written.
void AppendRow(std::string* text, std::string_view section,
               std::initializer_list<std::string> fields) {
  *text += section;
  // The comma goes before each field, so an empty field still takes up its column.
  for (const std::string& field : fields) {
    *text += ',';
    *text += field;
  }
  *text += kLineEnd;
}

// Species 0 stands for none and has no name to look up; its empty field keeps the later columns in
// place.
std::string SpeciesField(const GroupDatabase& database, int species) {
  return species == 0 ? std::string() : CsvField(database.SpeciesName(species));
}

}  // namespace

std::string EvaluationCsv(const GroupDatabase& database, const Evaluation& evaluation) {
  std::string text;
  AppendRow(&text, "section", {"test", "separation", "pairs_separated"});
  for (const TestPower& power : evaluation.tests) {
    AppendRow(
        &text, "tests",
        {CsvField(database.UnpaddedTestName(power.test)),
         ShortestText(RoundedSeparation(power.separation)), std::to_string(power.pairs_separated)});
  }
  AppendRow(&text, "section", {"test", "pairs_separated"});
  for (const DiagnosticStep& step : evaluation.diagnostic_set) {
    AppendRow(
        &text, "diagnostic_set",
        {CsvField(database.UnpaddedTestName(step.test)), std::to_string(step.pairs_separated)});
  }
  // The header is written even when there are no pairs, so the table is then its header alone.
  AppendRow(&text, "section", {"species", "species"});
  for (const SpeciesPair& pair : evaluation.unseparated) {
    AppendRow(&text, "unseparated",
              {SpeciesField(database, pair.first), SpeciesField(database, pair.second)});
  }
  // Scores keep their shortest form here, 0.99871 say, where the text report shows 0.999. With no
  // next species the name is empty, but next_score is still written.
  AppendRow(&text, "section", {"species", "typical_score", "rank", "next_species", "next_score"});
  for (const TypicalOutcome& outcome : evaluation.species) {
    AppendRow(&text, "species",
              {SpeciesField(database, outcome.species), ShortestText(outcome.typical_score),
               std::to_string(outcome.rank), SpeciesField(database, outcome.next_species),
               ShortestText(outcome.next_score)});
  }
  const SelfTest& self_test = evaluation.self_test;
  AppendRow(&text, "section", {"samples", "seed", "identified_share"});
  AppendRow(&text, "self_test",
            {std::to_string(self_test.samples), std::to_string(self_test.seed),
             ShortestText(self_test.identified_share)});
  AppendRow(&text, "section",
            {"species", "identified", "identified_as_other", "low_discrimination_first",
             "low_discrimination_other_first", "atypical", "identified_share"});
  // The share is not kept in the counts but worked out for each row: 3 identified of 4 samples
  // gives 0.75.
  for (const SelfTestCounts& counts : self_test.species) {
    AppendRow(&text, "self_test_species",
              {SpeciesField(database, counts.species), std::to_string(counts.identified),
               std::to_string(counts.identified_as_other),
               std::to_string(counts.low_discrimination_first),
               std::to_string(counts.low_discrimination_other_first),
               std::to_string(counts.atypical), ShortestText(IdentifiedShare(self_test, counts))});
  }
  AppendRow(&text, "section", {"species", "identified_share"});
  for (const int species : self_test.lowest) {
    // lowest holds species numbers, which start at 1, so species 2 reads element 1. This needs
    // self_test.species to be in number order without gaps, and a 0 in lowest would index far
    // outside it.
    const SelfTestCounts& counts = self_test.species[static_cast<size_t>(species - 1)];
    AppendRow(&text, "lowest_share",
              {SpeciesField(database, species), ShortestText(IdentifiedShare(self_test, counts))});
  }
  return text;
}

}  // namespace talvorx
