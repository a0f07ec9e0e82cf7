/*
 * Writes an evaluation as a report for a terminal, in fixed columns. EvaluationText calls one
 * function a section, and these append to the same text in reading order. Each row is built from
 * LeftField for names and RightField for numbers, then passed to AppendLine, which trims it and
 * ends it. The widths in a heading and in the rows below it have to agree, and those of a full
 * table row add up to 80, so a column can grow only at the cost of another.
 */
#include <cstdio>
#include <string_view>

#include "ident/score.h"
#include "record/evaluation_writers.h"
#include "text/number_text.h"
#include "text/utf8.h"

namespace talvorx {

namespace {

// A name fit for a terminal in a field of width characters, padded with blanks; a longer one is
// cut to width - 1 characters and "…".
std::string LeftField(std::string_view name, int width) {
  // The name is cleaned before it is counted, since SafeText can change how many characters it
  // has. Widths are in characters, not bytes, so that names outside ASCII still line up.
  std::string field = SafeText(name);
  int characters = CharacterCount(field);
  if (characters > width) {
    // The "…" counts as one character: at width 28 a name of 50 keeps its first 27 and fills the
    // field exactly. Setting characters to width then makes the padding below 0; a negative count
    // would turn into a huge size_t.
    field = FirstCharacters(field, width - 1) + "\u2026";
    characters = width;
  }
  field.append(static_cast<size_t>(width - characters), ' ');
  return field;
}

// text right-aligned in a field of width characters (text is ASCII).
std::string RightField(const std::string& text, int width) {
  // A text wider than its field is kept whole and pushes the rest of the line to the right, as a
  // cut number would mislead. Its size is in bytes, hence the need for ASCII.
  const int blanks = width - static_cast<int>(text.size());
  return std::string(static_cast<size_t>(blanks > 0 ? blanks : 0), ' ') + text;
}

std::string OneDecimal(double value) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%.1f", value);
  return digits;
}

// A share of 0 to 1 as a percentage to one decimal.
std::string Percent(double share) { return OneDecimal(share * 100.0); }

// A line ends in LF, without the blanks a field padded it with.
void AppendLine(std::string* text, std::string line) {
  // For an empty or blank line find_last_not_of gives npos, and npos + 1 is 0, so the whole line
  // is erased and just the LF remains.
  line.erase(line.find_last_not_of(' ') + 1);
  *text += line;
  *text += '\n';
}

// The tests' rows take 50 + 14 + 16 = 80 columns, the diagnostic set's 50 + 30.
constexpr int kTestName = 50;
// With kNextName a row takes 28 + 7 + 6 + 2 + 30 + 7 = 80 columns.
constexpr int kTypicalName = 28;
constexpr int kNextName = 30;
// A self-test row takes 23 + 10 + 10 + 11 + 11 + 9 + 6 = 80 columns.
constexpr int kSelfTestName = 23;

void AppendTests(const GroupDatabase& database, const Evaluation& evaluation, std::string* text) {
  AppendLine(text, "Tests, best first (separation: the chance in percent that strains of two");
  AppendLine(text, "species taken at random differ on the test)");
  AppendLine(text, LeftField("test", kTestName) + RightField("separation", 14) +
                       RightField("pairs separated", 16));
  // The rows keep the order of evaluation.tests; nothing is sorted here, so the heading's "best
  // first" relies on whoever filled it.
  for (const TestPower& power : evaluation.tests) {
    AppendLine(text, LeftField(database.UnpaddedTestName(power.test), kTestName) +
                         RightField(OneDecimal(RoundedSeparation(power.separation)), 14) +
                         RightField(std::to_string(power.pairs_separated), 16));
  }
}

void AppendDiagnosticSet(const GroupDatabase& database, const Evaluation& evaluation,
                         std::string* text) {
  AppendLine(text, "");
  AppendLine(text, "A short diagnostic set (each test adds the most pairs not yet separated)");
  AppendLine(text, LeftField("test", kTestName) + RightField("pairs separated so far", 30));
  for (const DiagnosticStep& step : evaluation.diagnostic_set) {
    AppendLine(text, LeftField(database.UnpaddedTestName(step.test), kTestName) +
                         RightField(std::to_string(step.pairs_separated), 30));
  }
  AppendLine(text, "");
  // The 6.5 is part of this text and comes from no constant, so it has to be kept in step by hand
  // with the limit that decides which pairs are listed.
  AppendLine(text, "Pairs no test separates by more than 6.5: " +
                       std::to_string(evaluation.unseparated.size()));
  for (const SpeciesPair& pair : evaluation.unseparated) {
    std::string first = LeftField(database.SpeciesName(pair.first), 36);
    std::string second = LeftField(database.SpeciesName(pair.second), 36);
    // LeftField is used here for its cleaning and cutting. Its padding has to go before the
    // closing quote is added, as AppendLine trims just the end of the line.
    first.erase(first.find_last_not_of(' ') + 1);
    second.erase(second.find_last_not_of(' ') + 1);
    AppendLine(text, "  \"" + first + "\" and \"" + second + "\"");
  }
}

void AppendTypicalOutcomes(const GroupDatabase& database, const Evaluation& evaluation,
                           std::string* text) {
  AppendLine(text, "");
  AppendLine(text, "Each species' typical isolate identified (a test at 5.00 left not done)");
  AppendLine(text, LeftField("species", kTypicalName) + RightField("score", 7) +
                       RightField("rank", 6) + "  " + LeftField("next", kNextName) +
                       RightField("score", 7));
  std::string below = "<";
  below += kCandidateThresholdText;
  for (const TypicalOutcome& outcome : evaluation.species) {
    std::string line = LeftField(database.SpeciesName(outcome.species), kTypicalName);
    // Rank 0 means the species has no place in the ranking: the score column then shows "<" and
    // the threshold, and the rank column "-".
    line += RightField(outcome.rank == 0 ? below : ScorePicture(outcome.typical_score), 7);
    line += RightField(outcome.rank == 0 ? "-" : std::to_string(outcome.rank), 6);
    line += "  ";
    // Without a next species the line stops here, and AppendLine takes off the two blanks just
    // added.
    if (outcome.next_species != 0) {
      line += LeftField(database.SpeciesName(outcome.next_species), kNextName);
      line += RightField(ScorePicture(outcome.next_score), 7);
    }
    AppendLine(text, line);
  }
}

void AppendSelfTest(const GroupDatabase& database, const Evaluation& evaluation,
                    std::string* text) {
  const SelfTest& self_test = evaluation.self_test;
  AppendLine(text, "");
  AppendLine(text, "Self-test: " + std::to_string(self_test.samples) +
                       " isolates a species drawn from its row, seed " +
                       std::to_string(self_test.seed));
  // The upper heading spans pairs of columns: 20 covers itself and other (10 + 10), 22 the two low
  // discrimination columns (11 + 11).
  AppendLine(text, LeftField("", kSelfTestName) + RightField("identified", 20) +
                       RightField("low discrimination", 22));
  AppendLine(text, LeftField("species", kSelfTestName) + RightField("itself", 10) +
                       RightField("other", 10) + RightField("itself 1st", 11) +
                       RightField("other 1st", 11) + RightField("atypical", 9) +
                       RightField("%", 6));
  for (const SelfTestCounts& counts : self_test.species) {
    AppendLine(text, LeftField(database.SpeciesName(counts.species), kSelfTestName) +
                         RightField(std::to_string(counts.identified), 10) +
                         RightField(std::to_string(counts.identified_as_other), 10) +
                         RightField(std::to_string(counts.low_discrimination_first), 11) +
                         RightField(std::to_string(counts.low_discrimination_other_first), 11) +
                         RightField(std::to_string(counts.atypical), 9) +
                         RightField(Percent(IdentifiedShare(self_test, counts)), 6));
  }
  AppendLine(text, "");
  // This mean comes ready-made from the self-test and is not worked out from the rows above.
  AppendLine(text, "Identified as itself: " + Percent(self_test.identified_share) +
                       " % (the mean over species)");
  AppendLine(text, "The lowest shares:");
  for (const int species : self_test.lowest) {
    // Species numbers start at 1 and the vector at 0, so the counts have to stand in number order.
    const SelfTestCounts& counts = self_test.species[static_cast<size_t>(species - 1)];
    // The wider name field shows up to 50 characters of a name that the table above cuts to 23.
    AppendLine(text, "  " + LeftField(database.SpeciesName(species), kTestName) +
                         RightField(Percent(IdentifiedShare(self_test, counts)), 8) + " %");
  }
}

}  // namespace

// The order of the calls is the order of the report. The sections after the first begin with their
// own empty line, so one that is moved to the front would start the report with a blank line.
std::string EvaluationText(const GroupDatabase& database, const Evaluation& evaluation) {
  std::string text;
  AppendTests(database, evaluation, &text);
  AppendDiagnosticSet(database, evaluation, &text);
  AppendTypicalOutcomes(database, evaluation, &text);
  AppendSelfTest(database, evaluation, &text);
  return text;
}

}  // namespace talvorx
