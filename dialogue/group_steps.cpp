/*
 * Carries out the steps of one identification on the group held in the session context. A load
 * builds a complete group and puts it in place of the old one, results and scores included; result
 * entry, scoring and the diagnosis then work on that same object. Scores stay zero until
 * ScoreIsolate runs, so it belongs after result entry and before the diagnosis.
 */
#include "dialogue/group_steps.h"

#include <optional>
#include <utility>

#include "db/catalogue.h"
#include "db/loader.h"
#include "dialogue/organism_list.h"
#include "dialogue/own_database.h"
#include "dialogue/result_entry.h"
#include "ident/score.h"
#include "report/diagnosis_report.h"
#include "run/run_end.h"

namespace talvorx {

namespace {

// The error report of a failed load on the console, then the end of the run.
[[noreturn]] void EndRunOnLoadFault(Console& console, const Fault& fault) {
  const std::string report = FileFaultReport(fault);
  // A fault without a file name is not printed here; the exception below carries the same
  // condition, so its catcher knows whether the user has seen the report.
  if (!fault.file.empty()) {
    // Closes a half-written line first, so that one empty line precedes the report wherever the
    // cursor stood.
    if (console.column() != 1) console.EndLine();
    console.EndLine();
    console.Print(report);
    console.EndLine();
  }
  throw DatabaseFileEnd(report, /*shown_on_console=*/!fault.file.empty());
}

void ShowLoading(Console& console) {
  console.EndLine();
  console.Print("*ONE MOMENT, LOADING DATA BASES*");
  console.EndLine();
}

// The group's tables, created together from the database.
void SetGroup(SessionContext& context, GroupDatabase database) {
  LoadedGroup group;
  // Both tables are sized before the database is moved from: 20 species and 13 tests give 13
  // results, all not done, and 20 zeroed score rows.
  group.results.results.assign(static_cast<size_t>(database.test_count), Result::kNotDone);
  group.scores.rows.assign(static_cast<size_t>(database.species_count), ScoreRow{});
  group.database = std::move(database);
  context.group = std::move(group);
}

void LoadFiles(SessionContext& context, const DatabaseFiles& files, int32_t species_count,
               int32_t test_count) {
  DatabaseTexts texts;
  if (auto fault = ReadDatabaseFiles(files, species_count, test_count, &texts)) {
    EndRunOnLoadFault(context.console, *fault);
  }
  ShowLoading(context.console);
  DatabaseItems items;
  if (auto fault = ReadDatabaseItems(texts, &items)) EndRunOnLoadFault(context.console, *fault);
  // Reached only when both reads succeeded, since a fault throws; a failed load therefore leaves
  // context.group as it was.
  SetGroup(context,
           BuildGroupDatabase(std::move(items), species_count, test_count, context.pad_blanks));
}

}  // namespace

void LoadCatalogueGroup(SessionContext& context, int row) {
  const CatalogueEntry& entry = CatalogueRow(row);
  LoadFiles(context, CatalogueDatabaseFiles(row), entry.species_count, entry.test_count);
}

void LoadOwnGroup(SessionContext& context) {
  // Returns only when the values number species times tests and otherwise throws, so there is no
  // fault to check here.
  OwnDatabase own = DefineOwnDatabase(context.console, context.edition);
  ShowLoading(context.console);
  SetGroup(context, BuildGroupDatabase(std::move(own.items), own.species_count, own.test_count,
                                       context.pad_blanks));
}

void OfferGroupSpeciesList(SessionContext& context) {
  if (context.group) OfferSpeciesList(context.console, context.group->database);
}

void EnterGroupResults(SessionContext& context) {
  if (!context.group) return;
  EnterResults(context.console, context.group->database, &context.group->results, &context.options);
}

void ScoreIsolate(SessionContext& context) {
  if (!context.group) return;
  PrintReportOpening(context.console, context.edition);
  // A reference, because the new scores must land in the session's own group.
  LoadedGroup& group = *context.group;
  // One isolate a database: the compact tables keep the session small.
  group.scores = IsolateScorer(group.database, context.edition, {}, FastestScoringPath(),
                               ScorerTables::kCompact)
                     .Score(group.results);
}

void PrintGroupDiagnosis(SessionContext& context) {
  if (!context.group) return;
  const LoadedGroup& group = *context.group;
  ReportOptions options;
  options.evaluate_missing_tests = context.options.evaluate_missing_tests;
  PrintDiagnosis(context.console, group.database, group.results, group.scores, context.edition,
                 options);
}

}  // namespace talvorx
