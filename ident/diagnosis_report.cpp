#include "ident/diagnosis_report.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "console/conventions.h"
#include "console/number_text.h"
#include "edition/report_layout.h"
#include "ident/score.h"

namespace talvorx {

namespace {

// Bounds on the 0-10 scale beyond which a result disagrees with the best match, and beyond which
// a test not done separates two candidates.
constexpr float kMostlyPositive = 7.5f;
constexpr float kMostlyNegative = 2.5f;
constexpr int16_t kSignificantDifference = 6;

// A probability as the report shows it: the database's value, except one that is not finite,
// which is shown at the end of the usable scale that it lies beyond.
double ShownProbability(float probability) {
  if (std::isfinite(probability)) return probability;
  return probability > 0.0f ? 9.99 : 0.01;
}

// P(b, j) - P(s, j) rounded half to even into 16 bits.
int16_t RoundedDifference(float best, float other) {
  const double difference = std::nearbyint(ShownProbability(best) - ShownProbability(other));
  return static_cast<int16_t>(std::clamp(difference, -32768.0, 32767.0));
}

// The species number held in a row of the ranked table, or 0 when the row holds none.
int SpeciesInRow(const LoadedGroup& group, int rank) {
  const int species = static_cast<int>(group.scores.Row(rank).species);
  return species >= 1 && species <= group.database.species_count ? species : 0;
}

int ShownCandidates(const LoadedGroup& group) {
  return std::clamp<int>(group.scores.candidate_count, 0,
                         static_cast<int>(group.scores.rows.size()));
}

void PrintTestLine(Console& console, const std::string& test_name, double value, char sign) {
  console.Write(TestLinePicture(test_name, value, sign));
  console.EndLine();
}

void PrintNone(Console& console) {
  console.Blanks(10);
  console.Print("NONE");
  console.EndLine();
}

// Each species' share of the relative likelihoods. When every one of them is too small for
// single precision the sum is 0 and the shares cannot be told apart: they show as 0.
float PerfectShare(const ScoreTable& scores, int species) {
  if (!(scores.perfect_sum > 0.0f)) return 0.0f;
  return static_cast<float>(double(scores.Row(species).perfect) / double(scores.perfect_sum));
}

void PrintRankedTable(SessionContext& context) {
  Console& console = context.console;
  const LoadedGroup& group = *context.group;
  const ReportLayout layout = ReportLayoutFor(context.edition);
  for (int rank = 1; rank <= ShownCandidates(group); ++rank) {
    const int species = SpeciesInRow(group, rank);
    if (species == 0) continue;
    const std::string& name = group.database.SpeciesName(species);
    if (rank == 1) context.best_match_name = name;
    console.Print(name);
    console.TabTo(layout.score_column);
    console.Write(ScorePicture(group.scores.Row(rank).score));
    if (layout.shows_perfect_score) {
      console.Blanks(15);
      console.Print(NumberText(PerfectShare(group.scores, species)));
    }
    console.EndLine();
  }
}

void PrintPause(Console& console) {
  console.EndLine();
  console.Print("Hit any key to continue ...");
  console.EndLine();
  WaitForKey(console);
  console.EndLine();
}

void PrintDisagreements(SessionContext& context, int best) {
  Console& console = context.console;
  const LoadedGroup& group = *context.group;
  console.Print("*ISOLATE TEST RESULTS AGAINST ");
  console.Print(context.best_match_name);
  console.Print("*");
  console.EndLine();
  int16_t lines = 0;
  for (int test = 1; test <= group.database.test_count; ++test) {
    const char result = group.results.Code(test);
    const float probability = group.database.probabilities.Get(best, test);
    const double shown = ShownProbability(probability);
    char sign = 0;
    if (result == '-' && shown > kMostlyPositive) sign = '+';
    if (result == '+' && shown <= kMostlyNegative) sign = '-';
    if (sign == 0) continue;
    PrintTestLine(console, group.database.TestName(test), shown / 10.0, sign);
    ++lines;
  }
  if (lines == 0) PrintNone(console);
}

void PrintMissingTestEvaluation(SessionContext& context, int best) {
  Console& console = context.console;
  const LoadedGroup& group = *context.group;
  for (int rank = 2; rank <= ShownCandidates(group); ++rank) {
    const int species = SpeciesInRow(group, rank);
    if (species == 0) continue;
    console.EndLine();
    console.Print("*SIGNIFICANT TESTS NOT DONE TO DIFFERENTIATE ");
    console.Print(context.best_match_name);
    console.Blanks(1);
    console.Print("FROM ");
    console.Print(group.database.SpeciesName(species));
    console.Print("*");
    console.EndLine();
    int16_t lines = 0;
    for (int test = 1; test <= group.database.test_count; ++test) {
      if (group.results.Code(test) != '0') continue;
      const int16_t difference =
          RoundedDifference(group.database.probabilities.Get(best, test),
                            group.database.probabilities.Get(species, test));
      const std::string& test_name = group.database.TestName(test);
      if (difference < -kSignificantDifference) {
        PrintTestLine(console, test_name, std::abs(difference) / 10.0, '+');
      } else if (difference > kSignificantDifference) {
        PrintTestLine(console, test_name, difference / 10.0, '-');
      } else {
        continue;
      }
      ++lines;
    }
    if (lines == 0) PrintNone(console);
  }
}

}  // namespace

void PrintReportOpening(SessionContext& context) {
  Console& console = context.console;
  const ReportLayout layout = ReportLayoutFor(context.edition);
  for (int bell = 0; bell < layout.opening_bells; ++bell) console.Beep();
  console.EndLine();
  PrintReportHeading(console, context.edition);
}

void PrintDiagnosis(SessionContext& context) {
  if (!context.group) return;
  PrintRankedTable(context);
  PrintPause(context.console);
  const int best = ShownCandidates(*context.group) >= 1 ? SpeciesInRow(*context.group, 1) : 0;
  if (best == 0) {
    // Nothing reached the threshold (a group of more than 100 species): there is no best match
    // to hold the results against.
    context.console.Print(kNoCandidateLine);
    context.console.EndLine();
    return;
  }
  PrintDisagreements(context, best);
  if (context.options.evaluate_missing_tests == "y" && context.group->scores.candidate_count >= 2) {
    PrintMissingTestEvaluation(context, best);
  }
}

}  // namespace talvorx
