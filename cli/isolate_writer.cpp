#include "cli/isolate_writer.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ident/report_findings.h"
#include "ident/score.h"
#include "report/written_report.h"
#include "text/number_text.h"
#include "text/quoted_field.h"
#include "text/utf8.h"
#include "text/written_numbers.h"

namespace talvorx {

namespace {

// The dialogue's report, without the bells and the pause, section E always included.
class ReportWriter : public IsolateWriter {
 public:
  ReportWriter(const GroupDatabase& database, Edition edition)
      : database_(database), report_(edition) {}

  std::string_view Separator() const override { return "\n"; }

  void Write(const Isolate& isolate, const Identification& identification,
             std::string* text) override {
    *text += report_.Write(isolate.strain, database_, isolate.results, identification.scores);
  }

 private:
  const GroupDatabase& database_;
  WrittenReport report_;
};

// A text field of csv. A text a spreadsheet would run as a formula gets a leading "'"; control
// characters show as "?" and bytes that are not UTF-8 as U+FFFD, as on the screen; then, as RFC
// 4180 has it, a field holding a comma or a quote is quoted, its quotes doubled.
std::string CsvField(std::string_view text) {
  std::string field = SafeText(text);
  if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos) {
    field.insert(0, 1, '\'');
  }
  return QuotedField(field, {",\""});
}

// A text field of tsv: a tab or line break becomes a blank, other control characters "?".
std::string TsvField(std::string_view text) {
  std::string blanked(text);
  for (char& c : blanked) {
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  }
  return SafeText(blanked);
}

// csv (RFC 4180, CR LF) or tsv (tabs, LF): a header, then a row for each candidate, or one row
// with rank 0 for an isolate without candidates.
class TableWriter : public IsolateWriter {
 public:
  TableWriter(const GroupDatabase& database, Edition edition, bool tabs)
      : database_(database),
        perfect_(HasPerfectScore(edition)),
        tabs_(tabs),
        separator_(tabs ? '\t' : ','),
        line_end_(tabs ? "\n" : "\r\n") {
    species_.resize(static_cast<size_t>(database.species_count) + 1);
    for (int species = 1; species <= database.species_count; ++species) {
      species_[static_cast<size_t>(species)] = Field(database.SpeciesName(species));
    }
  }

  std::string Header() const override {
    std::string header =
        "strain,rank,species,identification_score,perfect_score,typicality,verdict";
    if (tabs_) std::replace(header.begin(), header.end(), ',', '\t');
    return header + line_end_;
  }

  void Write(const Isolate& isolate, const Identification& identification,
             std::string* text) override {
    const ScoreTable& scores = identification.scores;
    const std::string strain = Field(isolate.strain);
    const std::vector<int> ranked = RankedSpecies(database_, scores);
    const char* verdict = VerdictText(identification.verdict);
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
      rows += line_end_;
    }
    if (ranked.empty()) {
      rows += strain + separator_ + "0" + std::string(5, separator_) + verdict + line_end_;
    }
  }

 private:
  std::string Field(std::string_view text) const { return tabs_ ? TsvField(text) : CsvField(text); }

  const GroupDatabase& database_;
  const bool perfect_;
  const bool tabs_;
  const char separator_;
  const char* const line_end_;
  // By species number: its name as a field, made once.
  std::vector<std::string> species_;
};

// One JSON value in the library's compact form, invalid UTF-8 replaced: the writer below puts
// the punctuation between the values itself, which costs a fraction of building the whole tree.
template <typename Value>
void AppendJson(std::string* text, const Value& value) {
  *text += nlohmann::json(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// `"key":`, the key being plain ASCII.
void AppendKey(std::string* text, std::string_view key) {
  *text += '"';
  *text += key;
  *text += "\":";
}

// The JSON texts of values that come again and again, each taken from the library once: a key
// stands for one value, and the texts kept are bounded (all are dropped when too many are kept,
// as may happen with keys that hardly ever repeat).
template <typename Key>
class JsonTextCache {
 public:
  // The text kept for key, or make()'s value appended and kept.
  template <typename Make>
  void Append(const Key& key, Make make, std::string* text) {
    auto found = texts_.find(key);
    if (found == texts_.end()) {
      if (texts_.size() >= kMostTexts) texts_.clear();
      std::string json;
      AppendJson(&json, make());
      found = texts_.emplace(key, std::move(json)).first;
    }
    *text += found->second;
  }

 private:
  static constexpr size_t kMostTexts = 4096;
  std::unordered_map<Key, std::string> texts_;
};

// JSON Lines: one object for each isolate, its members in a fixed order and no blanks. What is
// the same in every record (the names of the database, the members after the verdict) is
// written once, when the writer is made.
class JsonWriter : public IsolateWriter {
 public:
  JsonWriter(const GroupDatabase& database, Edition edition, const RecordContext& context)
      : database_(database), perfect_(HasPerfectScore(edition)), record_end_(RecordEnd(context)) {
    species_.resize(static_cast<size_t>(database.species_count) + 1);
    for (int species = 1; species <= database.species_count; ++species) {
      AppendJson(&species_[static_cast<size_t>(species)], database.SpeciesName(species));
    }
    tests_.resize(static_cast<size_t>(database.test_count) + 1);
    for (int test = 1; test <= database.test_count; ++test) {
      tests_[static_cast<size_t>(test)] = Member("{", "test", database.UnpaddedTestName(test), ",");
    }
    positive_end_ = Member(",", "usual_result", std::string("+"), "}");
    negative_end_ = Member(",", "usual_result", std::string("-"), "}");
    for (const Verdict verdict : {Verdict::kNoResults, Verdict::kAtypical, Verdict::kIdentified,
                                  Verdict::kLowDiscrimination}) {
      verdicts_[static_cast<size_t>(verdict)] = Member(",", "verdict", VerdictText(verdict), "");
    }
  }

  void Write(const Isolate& isolate, const Identification& identification,
             std::string* text) override {
    const ScoreTable& scores = identification.scores;
    const std::vector<int> ranked = RankedSpecies(database_, scores);
    std::string& line = *text;
    line += '{';
    AppendKey(&line, "strain");
    AppendJson(&line, isolate.strain);
    line += ',';
    AppendKey(&line, "candidates");
    line += '[';
    for (size_t k = 0; k < ranked.size(); ++k) {
      if (k > 0) line += ',';
      line += '{';
      AppendKey(&line, "rank");
      line += std::to_string(k + 1);
      line += ',';
      AppendKey(&line, "species");
      line += species_[static_cast<size_t>(ranked[k])];
      line += ',';
      AppendKey(&line, "identification_score");
      // The score as the report rounds it: a thousand texts at most.
      const std::string shown = ScoreText(scores.Row(static_cast<int>(k) + 1).score);
      score_texts_.Append(
          shown, [&shown] { return std::strtod(shown.c_str(), nullptr); }, &line);
      line += ',';
      AppendKey(&line, "perfect_score");
      // One schema for both editions: the earlier one has no perfect score.
      if (perfect_) {
        AppendJson(&line, PerfectValue(scores, ranked[k]));
      } else {
        line += "null";
      }
      line += ',';
      AppendKey(&line, "typicality");
      line += TypicalityText(identification.typicality_logs[k]);
      line += '}';
    }
    line += "],";
    AppendKey(&line, "against");
    line += '[';
    if (!ranked.empty()) {
      const int best = ranked.front();
      bool first = true;
      for (const TestFinding& finding : FindDisagreements(database_, isolate.results, best)) {
        if (!first) line += ',';
        first = false;
        const float probability = database_.probabilities.Get(best, finding.test);
        line += tests_[static_cast<size_t>(finding.test)];
        AppendKey(&line, "fraction");
        fraction_texts_.Append(
            std::bit_cast<uint32_t>(probability),
            [probability] { return FractionValue(probability); }, &line);
        line += finding.usual_result == Result::kPositive ? positive_end_ : negative_end_;
      }
    }
    line += "],";
    AppendKey(&line, "separating");
    line += '[';
    FindSeparations(database_, isolate.results, ranked, &separations_);
    for (size_t s = 0; s < separations_.size(); ++s) {
      const Separation& separation = separations_[s];
      if (s > 0) line += ',';
      line += '{';
      AppendKey(&line, "species");
      line += species_[static_cast<size_t>(separation.species)];
      line += ',';
      AppendKey(&line, "tests");
      line += '[';
      for (size_t t = 0; t < separation.tests.size(); ++t) {
        const TestFinding& finding = separation.tests[t];
        if (t > 0) line += ',';
        line += tests_[static_cast<size_t>(finding.test)];
        AppendKey(&line, "difference");
        difference_texts_.Append(
            std::bit_cast<uint64_t>(finding.value), [&finding] { return finding.value; }, &line);
        line += finding.usual_result == Result::kPositive ? positive_end_ : negative_end_;
      }
      line += "]}";
    }
    line += ']';
    line += verdicts_[static_cast<size_t>(identification.verdict)];
    line += record_end_;
  }

 private:
  // before, `"key":`, value as JSON, after.
  template <typename Value>
  static std::string Member(std::string_view before, std::string_view key, const Value& value,
                            std::string_view after) {
    std::string text(before);
    AppendKey(&text, key);
    AppendJson(&text, value);
    text += after;
    return text;
  }

  // The members after the verdict, the same in every record, and the record's end:
  // ',"thresholds":{...},"program":...,"database":{...}}' and the line end.
  static std::string RecordEnd(const RecordContext& context) {
    std::string end = ",";
    AppendKey(&end, "thresholds");
    end += '{';
    AppendKey(&end, "accept");
    AppendJson(&end, context.thresholds.accept);
    end += ',';
    AppendKey(&end, "atypical");
    AppendJson(&end, context.thresholds.atypical);
    end += "},";
    AppendKey(&end, "program");
    AppendJson(&end, context.program);
    end += ',';
    AppendKey(&end, "database");
    end += '{';
    if (context.row > 0) {
      AppendKey(&end, "row");
      end += std::to_string(context.row);
    } else {
      AppendKey(&end, "files");
      AppendJson(&end, std::vector<std::string>(context.files.begin(), context.files.end()));
    }
    end += ',';
    AppendKey(&end, "sha256");
    end += '[';
    for (size_t k = 0; k < context.sha256.size(); ++k) {
      if (k > 0) end += ',';
      if (context.sha256[k].empty()) {
        end += "null";
      } else {
        AppendJson(&end, context.sha256[k]);
      }
    }
    end += "]}}\n";
    return end;
  }

  const GroupDatabase& database_;
  const bool perfect_;
  const std::string record_end_;
  // By species number: its name as JSON.
  std::vector<std::string> species_;
  // By test number: '{"test":NAME,', the start of a finding.
  std::vector<std::string> tests_;
  // A finding's end, by the usual result: ',"usual_result":"+"}'.
  std::string positive_end_;
  std::string negative_end_;
  // By verdict: ',"verdict":"..."'.
  std::array<std::string, 4> verdicts_;
  // The numbers that repeat: scores by their rounded text, the fractions of section D by the
  // database's value, the differences of section E by their own.
  JsonTextCache<std::string> score_texts_;
  JsonTextCache<uint32_t> fraction_texts_;
  JsonTextCache<uint64_t> difference_texts_;
  std::vector<Separation> separations_;
};

}  // namespace

std::unique_ptr<IsolateWriter> MakeIsolateWriter(OutputFormat format, const GroupDatabase& database,
                                                 Edition edition, const RecordContext& context) {
  switch (format) {
    case OutputFormat::kCsv:
      return std::make_unique<TableWriter>(database, edition, false);
    case OutputFormat::kTsv:
      return std::make_unique<TableWriter>(database, edition, true);
    case OutputFormat::kJson:
      return std::make_unique<JsonWriter>(database, edition, context);
    case OutputFormat::kReport:
      break;
  }
  return std::make_unique<ReportWriter>(database, edition);
}

std::string ScoreText(float score) { return ScorePicture(score); }

double PerfectValue(const ScoreTable& scores, int species) {
  // The report writes the share in the general number form, to 7 significant digits.
  return std::strtod(NumberText(PerfectShare(scores, species)).c_str(), nullptr);
}

double FractionValue(float probability) {
  // The shortest digits of P, the point moved one place to the left: exactly the decimal P / 10.
  const float shown = static_cast<float>(ShownProbability(probability));
  return std::strtod(ShortestDigitsShifted(shown, -1).c_str(), nullptr);
}

}  // namespace talvorx
