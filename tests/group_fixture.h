// Builds small loaded groups for the tests of scoring, entry and the report, and scores them as
// the dialogue and the command line do.
#ifndef TALVORX_TESTS_GROUP_FIXTURE_H_
#define TALVORX_TESTS_GROUP_FIXTURE_H_

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "edition/edition.h"
#include "ident/isolate_results.h"
#include "ident/loaded_group.h"
#include "ident/score.h"
#include "text/utf8.h"

namespace talvorx {

// The results that codes stand for, one character a test ("+-0"); any other character is a test
// not done.
inline IsolateResults ResultsOf(std::string_view codes) {
  IsolateResults results;
  for (const char code : codes)
    results.results.push_back(ParseResult(code).value_or(Result::kNotDone));
  return results;
}

// probabilities[i - 1][j - 1] is P(i, j); results holds one character per test ("+-0"). Test
// names are padded towards the longest, as the loader does.
inline LoadedGroup MakeGroup(const std::vector<std::string>& species_names,
                             const std::vector<std::string>& test_names,
                             const std::vector<std::vector<float>>& probabilities,
                             std::string_view results = "") {
  LoadedGroup group;
  GroupDatabase& database = group.database;
  database.species_count = static_cast<int32_t>(species_names.size());
  database.test_count = static_cast<int32_t>(test_names.size());
  database.species_names = species_names;
  int longest = 0;
  for (const std::string& name : test_names) longest = std::max(longest, CharacterCount(name));
  for (const std::string& name : test_names) {
    database.test_names.push_back(name + std::string(longest - CharacterCount(name), ' '));
  }
  database.longest_test_name = static_cast<int32_t>(longest);
  database.probabilities = ProbabilityMatrix(database.species_count, database.test_count);
  for (size_t i = 0; i < probabilities.size(); ++i) {
    for (size_t j = 0; j < probabilities[i].size(); ++j) {
      database.probabilities.Set(static_cast<int>(i + 1), static_cast<int>(j + 1),
                                 probabilities[i][j]);
    }
  }
  group.results = ResultsOf(results.substr(0, std::min(results.size(), test_names.size())));
  group.results.results.resize(test_names.size(), Result::kNotDone);
  group.scores.rows.assign(species_names.size(), ScoreRow{});
  return group;
}

// Test names "T1".."Tn".
inline std::vector<std::string> NumberedTests(int count) {
  std::vector<std::string> names;
  for (int j = 1; j <= count; ++j) names.push_back(std::string("T").append(std::to_string(j)));
  return names;
}

// count species "S1".."Sn" of the same probabilities, each row: from 101 species on none reaches
// 0.010, so that no isolate has a candidate and the best match is S1.
inline LoadedGroup AlikeSpecies(int count, const std::vector<float>& row) {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) names.push_back(std::string("S").append(std::to_string(i)));
  return MakeGroup(names, NumberedTests(static_cast<int>(row.size())),
                   std::vector<std::vector<float>>(static_cast<size_t>(count), row));
}

// The group's results scored against its database.
inline ScoreTable ScoreGroup(const LoadedGroup& group, Edition edition = Edition::kTalvorx2) {
  return IsolateScorer(group.database, edition).Score(group.results);
}

}  // namespace talvorx

#endif  // TALVORX_TESTS_GROUP_FIXTURE_H_
