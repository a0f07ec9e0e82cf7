// Builds small loaded groups for the tests of scoring, entry and the report, and a session on an
// in-memory console whose keys are typed in advance.
#ifndef TALVORX_TESTS_GROUP_FIXTURE_H_
#define TALVORX_TESTS_GROUP_FIXTURE_H_

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/screen_grid.h"
#include "console/transcript.h"
#include "edition/edition.h"
#include "ident/loaded_group.h"
#include "ident/score.h"
#include "report/diagnosis_report.h"
#include "tests/memory_keyboard.h"
#include "text/utf8.h"

namespace talvorx {

// probabilities[i - 1][j - 1] is P(i, j); results holds one character per test ("+-0"). Test
// names are padded towards the longest, as the loader does.
inline LoadedGroup MakeGroup(const std::vector<std::string>& species_names,
                             const std::vector<std::string>& test_names,
                             const std::vector<std::vector<float>>& probabilities,
                             std::string_view results = "") {
  LoadedGroup group;
  GroupDatabase& database = group.database;
  database.species_count = static_cast<int16_t>(species_names.size());
  database.test_count = static_cast<int16_t>(test_names.size());
  database.species_names = species_names;
  int longest = 0;
  for (const std::string& name : test_names) longest = std::max(longest, CharacterCount(name));
  for (const std::string& name : test_names) {
    database.test_names.push_back(name + std::string(longest - CharacterCount(name), ' '));
  }
  database.longest_test_name = static_cast<int16_t>(longest);
  database.probabilities = ProbabilityMatrix(database.species_count, database.test_count);
  for (size_t i = 0; i < probabilities.size(); ++i) {
    for (size_t j = 0; j < probabilities[i].size(); ++j) {
      database.probabilities.Set(static_cast<int>(i + 1), static_cast<int>(j + 1),
                                 probabilities[i][j]);
    }
  }
  group.results.results.assign(test_names.size(), "0");
  for (size_t j = 0; j < results.size() && j < test_names.size(); ++j) {
    group.results.results[j] = std::string(1, results[j]);
  }
  group.scores.rows.assign(species_names.size(), ScoreRow{});
  return group;
}

// Test names "T1".."Tn".
inline std::vector<std::string> NumberedTests(int count) {
  std::vector<std::string> names;
  for (int j = 1; j <= count; ++j) names.push_back(std::string("T").append(std::to_string(j)));
  return names;
}

// A console writing to a transcript and an 80 x 25 screen, with a keyboard typed in advance.
struct TestSession {
  explicit TestSession(Edition edition_in, std::string_view keys = "")
      : edition(edition_in), keyboard(keys) {
    console.AddDisplay(&screen);
  }

  std::string Text() { return transcript.text(); }

  Edition edition;
  Transcript transcript;
  ScreenGrid screen;
  MemoryKeyboard keyboard;
  Console console{transcript, keyboard};
};

// Writes the opening, scores the group and writes the rest of the report, as the dialogue does.
inline std::optional<std::string> ScoreAndReport(TestSession& session, LoadedGroup* group,
                                                 bool evaluate) {
  PrintReportOpening(session.console, session.edition);
  group->scores = ComputeScores(group->database, group->results, session.edition);
  ReportOptions options;
  options.evaluate_missing_tests = evaluate;
  return PrintDiagnosis(session.console, group->database, group->results, group->scores,
                        session.edition, options);
}

}  // namespace talvorx

#endif  // TALVORX_TESTS_GROUP_FIXTURE_H_
