/*
 * Writes one isolate's diagnosis to the console. The opening is a call of its own, and the caller
 * makes it before PrintDiagnosis. PrintDiagnosis prints the ranked table and the pause, then takes
 * the first-ranked species as the one to hold the results against. The disagreements and, if asked
 * for, the tests that would separate it from other candidates follow as headed lists. Both lists
 * go through PrintTestLines, and the console's cursor carries the layout from step to step.
 */
#include "report/diagnosis_report.h"

#include <vector>

#include "console/conventions.h"
#include "edition/report_layout.h"
#include "ident/report_findings.h"
#include "ident/score.h"
#include "report/report_heading.h"
#include "text/number_text.h"

namespace talvorx {

namespace {

void PrintTestLines(Console& console, const GroupDatabase& database,
                    const std::vector<TestFinding>& findings) {
  for (const TestFinding& finding : findings) {
    console.Write(TestLinePicture(database.TestName(finding.test), finding.value,
                                  ResultCode(finding.usual_result)));
    console.EndLine();
  }
  // An empty list still gets a line, so the heading above it never stands alone.
  if (findings.empty()) {
    console.Blanks(10);
    console.Print("NONE");
    console.EndLine();
  }
}

void PrintRankedTable(Console& console, const GroupDatabase& database, const ScoreTable& scores,
                      Edition edition) {
  const ReportLayout layout = ReportLayoutFor(edition);
  const std::vector<int> ranked = RankedSpecies(database, scores);
  for (size_t k = 0; k < ranked.size(); ++k) {
    const int species = ranked[k];
    console.Print(database.SpeciesName(species));
    console.TabTo(layout.score_column);
    // Score rows are asked for by rank, counted from 1, while the perfect share below is asked for
    // by species number. With species 7 ranked first, k is 0, the score comes from Row(1) and the
    // share from species 7.
    console.Write(ScorePicture(scores.Row(static_cast<int>(k) + 1).score));
    if (HasPerfectScore(edition)) {
      console.Blanks(15);
      console.Print(NumberText(PerfectShare(scores, species)));
    }
    console.EndLine();
  }
}

void PrintPause(Console& console, bool pause) {
  console.EndLine();
  if (!pause) return;
  console.Print("Hit any key to continue ...");
  console.EndLine();
  WaitForKey(console);
  console.EndLine();
}

}  // namespace

void PrintReportOpening(Console& console, Edition edition) {
  const ReportLayout layout = ReportLayoutFor(edition);
  for (int bell = 0; bell < layout.opening_bells; ++bell) console.Beep();
  console.EndLine();
  PrintReportHeading(console, edition);
}

std::string NoCandidateLine() {
  return "*NO SPECIES REACHES AN IDENTIFICATION SCORE OF " + std::string(kCandidateThresholdText) +
         "*";
}

std::optional<std::string> PrintDiagnosis(Console& console, const GroupDatabase& database,
                                          const IsolateResults& results, const ScoreTable& scores,
                                          Edition edition, const ReportOptions& options) {
  PrintRankedTable(console, database, scores, edition);
  PrintPause(console, options.pause);
  // The same call on the same scores as in PrintRankedTable, so the front entry is the species on
  // the table's first line.
  const std::vector<int> ranked = RankedSpecies(database, scores);
  if (ranked.empty()) {
    // Nothing reached the threshold (a group of more than 100 species): there is no best match
    // to hold the results against.
    console.Print(NoCandidateLine());
    console.EndLine();
    return std::nullopt;
  }
  const std::string& best_name = database.SpeciesName(ranked.front());
  console.Print("*ISOLATE TEST RESULTS AGAINST ");
  console.Print(best_name);
  console.Print("*");
  console.EndLine();
  PrintTestLines(console, database, FindDisagreements(database, results, ranked.front()));
  if (!options.evaluate_missing_tests) return best_name;
  // The whole ranking goes in, and each separation that comes back gets its own heading and list.
  // When none comes back, nothing is written here.
  for (const Separation& separation : FindSeparations(database, results, ranked)) {
    console.EndLine();
    console.Print("*SIGNIFICANT TESTS NOT DONE TO DIFFERENTIATE ");
    console.Print(best_name);
    console.Blanks(1);
    console.Print("FROM ");
    console.Print(database.SpeciesName(separation.species));
    console.Print("*");
    console.EndLine();
    PrintTestLines(console, database, separation.tests);
  }
  return best_name;
}

}  // namespace talvorx
