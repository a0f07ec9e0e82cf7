#include "record/table_writer.h"

#include <algorithm>

#include "ident/report_findings.h"
#include "record/csv_field.h"
#include "record/record_numbers.h"
#include "text/formula_guard.h"
#include "text/utf8.h"
#include "text/written_numbers.h"

namespace talvorx {

namespace {

// A text field of tsv: a tab or line break becomes a blank, other control characters "?"; a
// text a spreadsheet would run as a formula gets a leading "'".
std::string TsvField(std::string_view text) {
  std::string blanked(text);
  for (char& c : blanked) {
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  }
  if (BeginsAsFormula(blanked)) blanked.insert(0, 1, kFormulaGuard);
  return SafeText(blanked);
}

}  // namespace

TableWriter::TableWriter(const GroupDatabase& database, Edition edition, OutputFormat format,
                         bool next_test)
    : database_(database),
      perfect_(HasPerfectScore(edition)),
      tabs_(format == OutputFormat::kTsv),
      next_test_(next_test),
      separator_(tabs_ ? '\t' : ','),
      line_end_(tabs_ ? "\n" : "\r\n") {
  species_.resize(static_cast<size_t>(database.species_count) + 1);
  for (int species = 1; species <= database.species_count; ++species) {
    species_[static_cast<size_t>(species)] = Field(database.SpeciesName(species));
  }
  if (!next_test_) return;
  tests_.resize(static_cast<size_t>(database.test_count) + 1);
  for (int test = 1; test <= database.test_count; ++test) {
    tests_[static_cast<size_t>(test)] = Field(database.UnpaddedTestName(test));
  }
}

std::string TableWriter::Header() const {
  std::string header =
      "strain,rank,species,identification_score,perfect_score,typicality,verdict,exact_score";
  if (next_test_) header += ",next_test";
  if (tabs_) std::replace(header.begin(), header.end(), ',', '\t');
  return header + line_end_;
}

void TableWriter::Write(const Isolate& isolate, const Identification& identification,
                        std::string* text) {
  const ScoreTable& scores = identification.scores;
  const std::string strain = Field(isolate.strain);
  const std::vector<int> ranked = RankedSpecies(database_, scores);
  const char* verdict = VerdictText(identification.verdict);
  // The best next test, the same on every row of the isolate; empty when none qualifies.
  std::string next_test;
  if (next_test_) {
    next_test += separator_;
    if (!identification.next_tests.empty()) {
      next_test += tests_[static_cast<size_t>(identification.next_tests.front().test)];
    }
  }
  std::string& rows = *text;
  for (size_t k = 0; k < ranked.size(); ++k) {
    rows += strain;
    rows += separator_;
    rows += std::to_string(k + 1);
    rows += separator_;
    rows += species_[static_cast<size_t>(ranked[k])];
    rows += separator_;
    rows += ScoreText(scores.Row(static_cast<int>(k) + 1).score);
    rows += separator_;
    if (perfect_) rows += PlainDecimal(PerfectValue(scores, ranked[k]));
    rows += separator_;
    rows += TypicalityText(identification.typicality_logs[k]);
    rows += separator_;
    rows += verdict;
    rows += separator_;
    // The score as stored, which the verdict compares: 0.999 above may be 0.99868286 here.
    rows += ShortestText(scores.Row(static_cast<int>(k) + 1).score);
    rows += next_test;
    rows += line_end_;
  }
  if (ranked.empty()) {
    // No species and no score, but the typicality of the best match the verdict rests on.
    rows += strain + separator_ + "0" + std::string(4, separator_);
    if (!identification.typicality_logs.empty()) {
      rows += TypicalityText(identification.typicality_logs.front());
    }
    rows += separator_;
    rows += verdict;
    rows += separator_;
    rows += next_test;
    rows += line_end_;
  }
}

std::string TableWriter::Field(std::string_view text) const {
  return tabs_ ? TsvField(text) : CsvField(text);
}

}  // namespace talvorx
