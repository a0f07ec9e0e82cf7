/*
 * Holds what the formats share, namely the choice of format, the rounding of a separation and a
 * species' share, and writes the json object. The object is put together as text in member order:
 * AppendKey writes a key and its colon, the value follows, and EvaluationJson adds the commas and
 * brackets between them. Names go through AppendJson to be quoted and escaped, while numbers are
 * appended as they are written. No tree is built, so whoever adds or moves a member must keep the
 * punctuation around it right.
 */
#include <cmath>
#include <string_view>

#include "record/evaluation_writers.h"
#include "record/json_text.h"
#include "text/written_numbers.h"

namespace talvorx {

std::string EvaluationRecord(const GroupDatabase& database, const Evaluation& evaluation,
                             EvaluationFormat format) {
  switch (format) {
    case EvaluationFormat::kCsv:
      return EvaluationCsv(database, evaluation);
    case EvaluationFormat::kJson:
      return EvaluationJson(database, evaluation);
    // Text leaves the switch for the return below, which also gives the function a result on the
    // path after the switch.
    case EvaluationFormat::kText:
      break;
  }
  return EvaluationText(database, evaluation);
}

// A half rounds away from zero: 0.15 becomes 1.5, then 2, then 0.2, while 49.3499 becomes 493.499,
// then 493, then 49.3.
double RoundedSeparation(double separation) { return std::round(separation * 10.0) / 10.0; }

double IdentifiedShare(const SelfTest& self_test, const SelfTestCounts& counts) {
  // Without samples the share is 0 rather than the result of a division by zero.
  if (self_test.samples <= 0) return 0.0;
  return double(counts.identified) / double(self_test.samples);
}

namespace {

// The count goes through std::to_string because AppendJson is deleted for int and would write a
// double with a ".0".
void AppendCount(std::string* text, std::string_view key, int64_t count) {
  AppendKey(text, key);
  *text += std::to_string(count);
}

void AppendName(std::string* text, std::string_view key, std::string_view name) {
  AppendKey(text, key);
  AppendJson(text, name);
}

// The species' name, or null for none (0).
void AppendSpecies(std::string* text, std::string_view key, const GroupDatabase& database,
                   int species) {
  // None is written as null, without quotes, so that it can't be taken for a species with an empty
  // name.
  if (species == 0) {
    AppendKey(text, key);
    *text += "null";
  } else {
    AppendName(text, key, database.SpeciesName(species));
  }
}

}  // namespace

std::string EvaluationJson(const GroupDatabase& database, const Evaluation& evaluation) {
  std::string text = "{";
  AppendKey(&text, "tests");
  text += '[';
  for (size_t k = 0; k < evaluation.tests.size(); ++k) {
    const TestPower& power = evaluation.tests[k];
    // The comma comes before each element but the first, so one element gives [{...}], two give
    // [{...},{...}] and an empty list gives []. The lists below do the same.
    text += k == 0 ? "{" : ",{";
    AppendName(&text, "test", database.UnpaddedTestName(power.test));
    text += ',';
    AppendKey(&text, "separation");
    text += ShortestText(RoundedSeparation(power.separation));
    text += ',';
    AppendCount(&text, "pairs_separated", power.pairs_separated);
    text += '}';
  }
  text += "],";
  AppendKey(&text, "diagnostic_set");
  text += '[';
  for (size_t k = 0; k < evaluation.diagnostic_set.size(); ++k) {
    const DiagnosticStep& step = evaluation.diagnostic_set[k];
    text += k == 0 ? "{" : ",{";
    AppendName(&text, "test", database.UnpaddedTestName(step.test));
    text += ',';
    AppendCount(&text, "pairs_separated", step.pairs_separated);
    text += '}';
  }
  text += "],";
  AppendKey(&text, "unseparated");
  text += '[';
  for (size_t k = 0; k < evaluation.unseparated.size(); ++k) {
    const SpeciesPair& pair = evaluation.unseparated[k];
    // A pair is an array of two names, not an object, as both would have the same key.
    text += k == 0 ? "[" : ",[";
    AppendJson(&text, database.SpeciesName(pair.first));
    text += ',';
    AppendJson(&text, database.SpeciesName(pair.second));
    text += ']';
  }
  text += "],";
  AppendKey(&text, "species");
  text += '[';
  for (size_t k = 0; k < evaluation.species.size(); ++k) {
    const TypicalOutcome& outcome = evaluation.species[k];
    text += k == 0 ? "{" : ",{";
    AppendName(&text, "species", database.SpeciesName(outcome.species));
    text += ',';
    AppendKey(&text, "typical_score");
    text += ShortestText(outcome.typical_score);
    text += ',';
    AppendCount(&text, "rank", outcome.rank);
    text += ',';
    AppendSpecies(&text, "next_species", database, outcome.next_species);
    text += ',';
    // next_score is written even when next_species is null, so the members are the same for each
    // species.
    AppendKey(&text, "next_score");
    text += ShortestText(outcome.next_score);
    text += '}';
  }
  text += "],";
  const SelfTest& self_test = evaluation.self_test;
  AppendKey(&text, "self_test");
  text += '{';
  AppendCount(&text, "samples", self_test.samples);
  text += ',';
  AppendKey(&text, "seed");
  // The seed is written from its own type, without the conversion to int64_t that AppendCount
  // would make.
  text += std::to_string(self_test.seed);
  text += ',';
  AppendKey(&text, "identified_share");
  text += ShortestText(self_test.identified_share);
  text += ',';
  AppendKey(&text, "species");
  text += '[';
  // The share of each species is left out here, as is the list of the lowest; a reader gets a
  // share as identified divided by samples.
  for (size_t k = 0; k < self_test.species.size(); ++k) {
    const SelfTestCounts& counts = self_test.species[k];
    text += k == 0 ? "{" : ",{";
    AppendName(&text, "species", database.SpeciesName(counts.species));
    text += ',';
    AppendCount(&text, "identified", counts.identified);
    text += ',';
    AppendCount(&text, "identified_as_other", counts.identified_as_other);
    text += ',';
    AppendCount(&text, "low_discrimination_first", counts.low_discrimination_first);
    text += ',';
    AppendCount(&text, "low_discrimination_other_first", counts.low_discrimination_other_first);
    text += ',';
    AppendCount(&text, "atypical", counts.atypical);
    text += '}';
  }
  // This closes the species array, self_test and the whole object, in that order. The line feed is
  // the one line break in the record, since AppendJson escapes those within names.
  text += "]}}\n";
  return text;
}

}  // namespace talvorx
