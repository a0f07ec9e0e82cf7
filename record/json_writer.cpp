/*
 * Builds the JSON line of an isolate by appending text directly, with no document tree in between.
 * The constructor prepares the escaped names and fixed members, and Write joins them with the
 * isolate's own numbers. The ranked species list steers the record: its order gives the
 * candidates, its first entry is the species results are held against, and an empty list brings in
 * the best match. Write reuses separations_ and the number caches, so one writer must not serve
 * two threads at once.
 */
#include "record/json_writer.h"

#include <bit>
#include <cstdlib>

#include "record/record_numbers.h"
#include "text/written_numbers.h"

namespace talvorx {

// The context is not kept: later changes to it do not reach the records.
JsonWriter::JsonWriter(const GroupDatabase& database, Edition edition, const RecordContext& context)
    : database_(database),
      perfect_(HasPerfectScore(edition)),
      next_tests_(context.next_tests > 0),
      record_end_(RecordEnd(context)) {
  // One slot more than there are species, so that numbers from 1 index directly; slot 0 stays
  // empty. tests_ follows the same rule.
  species_.resize(static_cast<size_t>(database.species_count) + 1);
  for (int species = 1; species <= database.species_count; ++species) {
    AppendJson(&species_[static_cast<size_t>(species)], database.SpeciesName(species));
  }
  tests_.resize(static_cast<size_t>(database.test_count) + 1);
  for (int test = 1; test <= database.test_count; ++test) {
    tests_[static_cast<size_t>(test)] =
        JsonMember("{", "test", database.UnpaddedTestName(test), ",");
  }
  positive_end_ = JsonMember(",", "usual_result", "+", "}");
  negative_end_ = JsonMember(",", "usual_result", "-", "}");
  // Write indexes this array by the enumerator without a check, so a new verdict needs an entry
  // here and a slot in the array.
  for (const Verdict verdict : {Verdict::kNoResults, Verdict::kAtypical, Verdict::kIdentified,
                                Verdict::kLowDiscrimination}) {
    verdicts_[static_cast<size_t>(verdict)] = JsonMember(",", "verdict", VerdictText(verdict), "");
  }
}

// Appends to text without clearing it. Members that are always present get their comma here;
// AppendBestMatch, AppendNextTests and the record end bring their own leading comma.
void JsonWriter::Write(const Isolate& isolate, const Identification& identification,
                       std::string* text) {
  const std::vector<int> ranked = RankedSpecies(database_, identification.scores);
  *text += '{';
  AppendKey(text, "strain");
  AppendJson(text, isolate.strain);
  *text += ',';
  AppendCandidates(identification, ranked, text);
  if (ranked.empty()) AppendBestMatch(identification, text);
  *text += ',';
  AppendAgainst(isolate.results, ranked, text);
  *text += ',';
  AppendSeparating(isolate.results, ranked, text);
  *text += verdicts_[static_cast<size_t>(identification.verdict)];
  if (next_tests_) AppendNextTests(identification, text);
  *text += record_end_;
}

void JsonWriter::AppendNextTests(const Identification& identification, std::string* text) {
  *text += ',';
  AppendKey(text, "next_tests");
  *text += '[';
  const auto append_outcome = [&](const char* key, const ScoredOutcome& outcome) {
    AppendKey(text, key);
    *text += '{';
    AppendKey(text, "species");
    // A species number outside the table, such as 0, gives null; the score is written either way.
    if (outcome.species >= 1 && outcome.species <= database_.species_count) {
      *text += species_[static_cast<size_t>(outcome.species)];
    } else {
      *text += "null";
    }
    *text += ',';
    AppendKey(text, "score");
    *text += ShortestText(outcome.score);
    *text += '}';
  };
  for (size_t k = 0; k < identification.next_tests.size(); ++k) {
    // The text from tests_ already opens the object, so the loop adds only its closing brace.
    // next.test is an unchecked index and must lie between 1 and test_count.
    const NextTest& next = identification.next_tests[k];
    if (k > 0) *text += ',';
    *text += tests_[static_cast<size_t>(next.test)];
    AppendKey(text, "gain_bits");
    *text += ShortestText(next.gain_bits);
    *text += ',';
    AppendKey(text, "p_positive");
    *text += ShortestText(next.p_positive);
    *text += ',';
    append_outcome("if_positive", next.if_positive);
    *text += ',';
    append_outcome("if_negative", next.if_negative);
    *text += '}';
  }
  *text += ']';
}

void JsonWriter::AppendCandidates(const Identification& identification,
                                  const std::vector<int>& ranked, std::string* text) {
  const ScoreTable& scores = identification.scores;
  AppendKey(text, "candidates");
  *text += '[';
  // Three sequences run in step: ranked[k], the 1-based score row k + 1 and typicality_logs[k].
  // For k = 0 that is rank 1, Row(1) and the first log.
  for (size_t k = 0; k < ranked.size(); ++k) {
    if (k > 0) *text += ',';
    *text += '{';
    AppendKey(text, "rank");
    *text += std::to_string(k + 1);
    *text += ',';
    AppendKey(text, "species");
    *text += species_[static_cast<size_t>(ranked[k])];
    *text += ',';
    AppendKey(text, "identification_score");
    // The score as the report rounds it: a thousand texts at most.
    const std::string shown = ScoreText(scores.Row(static_cast<int>(k) + 1).score);
    // The rounded text is both the cache key and the source of the number: "0.600" is read as 0.6
    // and loses its padding zeros.
    score_texts_.Append(
        shown, [&shown] { return std::strtod(shown.c_str(), nullptr); }, text);
    *text += ',';
    AppendKey(text, "perfect_score");
    // One schema for both editions: the earlier one has no perfect score.
    if (perfect_) {
      AppendJson(text, PerfectValue(scores, ranked[k]));
    } else {
      *text += "null";
    }
    *text += ',';
    AppendKey(text, "typicality");
    *text += TypicalityText(identification.typicality_logs[k]);
    *text += ',';
    AppendKey(text, "exact_score");
    // The score as stored, which the verdict compares: 0.999 above may be 0.99868286 here.
    *text += ShortestText(scores.Row(static_cast<int>(k) + 1).score);
    *text += '}';
  }
  *text += ']';
}

void JsonWriter::AppendBestMatch(const Identification& identification, std::string* text) {
  const ScoreTable& scores = identification.scores;
  const int best = BestMatch(scores);
  // Returning before the comma keeps the record well formed when there is no usable best match;
  // the test also guards the index into species_ and the call to front().
  if (best < 1 || best > database_.species_count || identification.typicality_logs.empty()) return;
  *text += ',';
  AppendKey(text, "best_match");
  *text += '{';
  AppendKey(text, "species");
  *text += species_[static_cast<size_t>(best)];
  *text += ',';
  AppendKey(text, "exact_score");
  *text += ShortestText(BestMatchScore(scores));
  *text += ',';
  AppendKey(text, "typicality");
  *text += TypicalityText(identification.typicality_logs.front());
  *text += '}';
}

void JsonWriter::AppendAgainst(const IsolateResults& results, const std::vector<int>& ranked,
                               std::string* text) {
  AppendKey(text, "against");
  *text += '[';
  // Without candidates there is nothing to compare with, and the array stays empty.
  if (!ranked.empty()) {
    const int best = ranked.front();
    bool first = true;
    for (const TestFinding& finding : FindDisagreements(database_, results, best)) {
      if (!first) *text += ',';
      first = false;
      const float probability = database_.probabilities.Get(best, finding.test);
      *text += tests_[static_cast<size_t>(finding.test)];
      AppendKey(text, "fraction");
      // The float's bits are the key, so only identical probabilities share a text; 1.5 is written
      // as 0.15.
      fraction_texts_.Append(
          std::bit_cast<uint32_t>(probability),
          [probability] { return FractionValue(probability); }, text);
      *text += FindingEnd(finding);
    }
  }
  *text += ']';
}

void JsonWriter::AppendSeparating(const IsolateResults& results, const std::vector<int>& ranked,
                                  std::string* text) {
  AppendKey(text, "separating");
  *text += '[';
  // The member vector lets its storage be reused from one isolate to the next; its contents matter
  // only within this call.
  FindSeparations(database_, results, ranked, &separations_);
  for (size_t s = 0; s < separations_.size(); ++s) {
    const Separation& separation = separations_[s];
    if (s > 0) *text += ',';
    *text += '{';
    AppendKey(text, "species");
    *text += species_[static_cast<size_t>(separation.species)];
    *text += ',';
    AppendKey(text, "tests");
    *text += '[';
    for (size_t t = 0; t < separation.tests.size(); ++t) {
      const TestFinding& finding = separation.tests[t];
      if (t > 0) *text += ',';
      *text += tests_[static_cast<size_t>(finding.test)];
      AppendKey(text, "difference");
      difference_texts_.Append(
          std::bit_cast<uint64_t>(finding.value), [&finding] { return finding.value; }, text);
      *text += FindingEnd(finding);
    }
    *text += "]}";
  }
  *text += ']';
}

// Any result other than kPositive is written as "-". The reference is to a member and lives as
// long as the writer.
const std::string& JsonWriter::FindingEnd(const TestFinding& finding) const {
  return finding.usual_result == Result::kPositive ? positive_end_ : negative_end_;
}

// ',"thresholds":{...},"program":...,"database":{...}}' and the line end.
std::string JsonWriter::RecordEnd(const RecordContext& context) {
  // Being static, this can run in the constructor's initializer list, before the name tables are
  // filled. Its last brace closes the object that Write opens.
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
  // Exactly one of the two keys appears: row 3 gives "row":3, and row 0 gives the file names.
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
  // An empty hash becomes null instead of being skipped, so each position still belongs to its
  // file: "aa", "", "cc" gives ["aa",null,"cc"].
  for (size_t k = 0; k < context.sha256.size(); ++k) {
    if (k > 0) end += ',';
    if (context.sha256[k].empty()) {
      end += "null";
    } else {
      AppendJson(&end, context.sha256[k]);
    }
  }
  end += "]}";
  // Without a prior the whole member is absent; a prior with an empty hash keeps its file name
  // beside a null.
  if (context.prior_file) {
    end += ',';
    AppendKey(&end, "prior");
    end += '{';
    AppendKey(&end, "file");
    AppendJson(&end, *context.prior_file);
    end += ',';
    AppendKey(&end, "sha256");
    if (context.prior_sha256.empty()) {
      end += "null";
    } else {
      AppendJson(&end, context.prior_sha256);
    }
    end += '}';
  }
  end += "}\n";
  return end;
}

}  // namespace talvorx
