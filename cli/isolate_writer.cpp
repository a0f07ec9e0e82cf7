#include "cli/isolate_writer.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "console/console.h"
#include "console/keyboard.h"
#include "console/number_text.h"
#include "console/run_end.h"
#include "console/transcript.h"
#include "edition/report_layout.h"
#include "ident/diagnosis_report.h"
#include "ident/report_findings.h"
#include "ident/score.h"

namespace talvorx {

namespace {

void Put(std::FILE* out, std::string_view text) { std::fwrite(text.data(), 1, text.size(), out); }

// A test name without the blanks the loader padded it with.
std::string FullTestName(const GroupDatabase& database, int test) {
  std::string name = database.TestName(test);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

// The keyboard of a report that is written, not shown: nobody is there to press a key, and the
// report without its pause never waits for one.
class NoKeyboard : public Keyboard {
 public:
  std::string PollKey() override { return ""; }
  std::string WaitKey() override { throw InternalErrorEnd("a written report waited for a key"); }
};

// The dialogue's report, without the bells and the pause, section E always included.
class ReportWriter : public IsolateWriter {
 public:
  ReportWriter(const GroupDatabase& database, Edition edition, std::FILE* out)
      : database_(database), edition_(edition), out_(out) {}

  void Write(const Isolate& isolate, const ScoreTable& scores) override {
    if (written_ > 0) console_.EndLine();
    console_.Print("STRAIN: ");
    console_.Write(isolate.strain);
    console_.EndLine();
    PrintReportHeading(console_, edition_);
    ReportOptions options;
    options.evaluate_missing_tests = true;
    options.pause = false;
    PrintDiagnosis(console_, database_, isolate.results, scores, edition_, options);
    Put(out_, transcript_.TakeText());
    ++written_;
  }

 private:
  const GroupDatabase& database_;
  const Edition edition_;
  std::FILE* out_;
  Transcript transcript_;
  NoKeyboard no_keys_;
  Console console_{transcript_, no_keys_};
  long written_ = 0;
};

// RFC 4180: a field holding a comma, a quote or a line end is quoted, its quotes doubled.
std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string field = "\"";
  for (const char c : text) {
    if (c == '"') field += '"';
    field += c;
  }
  return field + "\"";
}

class CsvWriter : public IsolateWriter {
 public:
  CsvWriter(const GroupDatabase& database, Edition edition, std::FILE* out)
      : database_(database), perfect_(HasPerfectScore(edition)), out_(out) {
    Put(out_, "strain,rank,species,identification_score,perfect_score\r\n");
  }

  void Write(const Isolate& isolate, const ScoreTable& scores) override {
    const std::string strain = CsvField(isolate.strain);
    const std::vector<int> ranked = RankedSpecies(database_, scores);
    std::string rows;
    for (size_t k = 0; k < ranked.size(); ++k) {
      rows += strain + "," + std::to_string(k + 1) + "," +
              CsvField(database_.SpeciesName(ranked[k])) + "," +
              ScoreText(scores.Row(static_cast<int>(k) + 1).score) + ",";
      if (perfect_) rows += PlainDecimal(PerfectValue(scores, ranked[k]));
      rows += "\r\n";
    }
    if (ranked.empty()) rows = strain + ",0,,,\r\n";
    Put(out_, rows);
  }

 private:
  const GroupDatabase& database_;
  const bool perfect_;
  std::FILE* out_;
};

// JSON Lines: one object for each isolate.
class JsonWriter : public IsolateWriter {
 public:
  JsonWriter(const GroupDatabase& database, Edition edition, std::FILE* out)
      : database_(database), perfect_(HasPerfectScore(edition)), out_(out) {}

  void Write(const Isolate& isolate, const ScoreTable& scores) override {
    using json = nlohmann::ordered_json;
    const std::vector<int> ranked = RankedSpecies(database_, scores);
    json candidates = json::array();
    for (size_t k = 0; k < ranked.size(); ++k) {
      json candidate = {
          {"rank", k + 1},
          {"species", database_.SpeciesName(ranked[k])},
          {"identification_score",
           std::strtod(ScoreText(scores.Row(static_cast<int>(k) + 1).score).c_str(), nullptr)}};
      if (perfect_) candidate["perfect_score"] = PerfectValue(scores, ranked[k]);
      candidates.push_back(std::move(candidate));
    }
    json against = json::array();
    json separating = json::array();
    if (!ranked.empty()) {
      const int best = ranked.front();
      for (const TestFinding& finding : FindDisagreements(database_, isolate.results, best)) {
        against.push_back(
            {{"test", FullTestName(database_, finding.test)},
             {"fraction", FractionValue(database_.probabilities.Get(best, finding.test))},
             {"usual_result", std::string(1, finding.sign)}});
      }
      for (const Separation& separation : FindSeparations(database_, isolate.results, ranked)) {
        json tests = json::array();
        for (const TestFinding& finding : separation.tests) {
          tests.push_back({{"test", FullTestName(database_, finding.test)},
                           {"difference", finding.value},
                           {"usual_result", std::string(1, finding.sign)}});
        }
        separating.push_back(
            {{"species", database_.SpeciesName(separation.species)}, {"tests", std::move(tests)}});
      }
    }
    const json line = {{"strain", isolate.strain},
                       {"candidates", std::move(candidates)},
                       {"against", std::move(against)},
                       {"separating", std::move(separating)}};
    Put(out_, line.dump(-1, ' ', false, json::error_handler_t::replace) + "\n");
  }

 private:
  const GroupDatabase& database_;
  const bool perfect_;
  std::FILE* out_;
};

}  // namespace

std::unique_ptr<IsolateWriter> MakeIsolateWriter(OutputFormat format,
                                                 const GroupDatabase& database, Edition edition,
                                                 std::FILE* out) {
  switch (format) {
    case OutputFormat::kCsv:
      return std::make_unique<CsvWriter>(database, edition, out);
    case OutputFormat::kJson:
      return std::make_unique<JsonWriter>(database, edition, out);
    case OutputFormat::kReport:
      break;
  }
  return std::make_unique<ReportWriter>(database, edition, out);
}

std::string ScoreText(float score) { return ScorePicture(score); }

double PerfectValue(const ScoreTable& scores, int species) {
  // The report writes the share in the general number form, to 7 significant digits.
  return std::strtod(NumberText(PerfectShare(scores, species)).c_str(), nullptr);
}

double FractionValue(float probability) {
  const float shown = static_cast<float>(ShownProbability(probability));
  // The shortest digits of P, their exponent lowered by one: exactly the decimal P / 10.
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text - 8, shown,
                                    std::chars_format::scientific);
  std::string digits(text, result.ptr);
  const size_t e = digits.find('e');
  const int exponent = std::atoi(digits.c_str() + e + 1) - 1;
  digits.resize(e + 1);
  digits += std::to_string(exponent);
  return std::strtod(digits.c_str(), nullptr);
}

std::string PlainDecimal(double value) {
  char text[400];
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
  return std::string(text, result.ptr);
}

}  // namespace talvorx
