#include "ident/report_findings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "db/probability_scale.h"
#include "tests/group_fixture.h"

namespace talvorx {
namespace {

// Section E written out: every test not done, every other candidate, the rounded difference.
std::vector<Separation> StraightforwardSeparations(const GroupDatabase& database,
                                                   const IsolateResults& results,
                                                   const std::vector<int>& ranked) {
  std::vector<Separation> separations;
  for (size_t k = 1; k < ranked.size(); ++k) {
    Separation separation{ranked[k], {}};
    for (int test = 1; test <= database.test_count; ++test) {
      if (results.Of(test) != Result::kNotDone) continue;
      const int difference = RoundedDifference(database.probabilities.Get(ranked[0], test),
                                               database.probabilities.Get(ranked[k], test));
      if (std::abs(difference) > kSeparatingDifference) {
        separation.tests.push_back(
            TestFinding{test, std::abs(difference) / 10.0,
                        difference < 0 ? Result::kPositive : Result::kNegative});
      }
    }
    separations.push_back(separation);
  }
  return separations;
}

std::string Described(const std::vector<Separation>& separations) {
  std::string text;
  char line[64];
  for (const Separation& separation : separations) {
    std::snprintf(line, sizeof line, "%d:", separation.species);
    text += line;
    for (const TestFinding& finding : separation.tests) {
      std::snprintf(line, sizeof line, " %d%c%g", finding.test, ResultCode(finding.usual_result),
                    finding.value);
      text += line;
    }
    text += '\n';
  }
  return text;
}

TEST(ReportFindingsTest, SeparationsAroundTheSeparatingDifference) {
  const float infinity = std::numeric_limits<float>::infinity();
  // Species 1 is the best match. Differences from it of exactly 6.5 (rounds to 6, half to
  // even: not separating), 6.75 and 7.5 (separating), 9.55 - 3.05 in single values (6.5000002,
  // separating), values beyond the usable scale and far beyond it (the earlier edition tests
  // no values).
  const std::vector<std::vector<float>> rows = {
      {7.0f, 7.25f, 9.55f, 0.5f, infinity, 5.0f, 1e30f, 8.0f},
      {0.5f, 0.5f, 3.05f, 7.0f, 5.0f, -infinity, -1e30f, 0.5f},
      {7.0f, 0.45f, 3.0f, 8.0f, 0.0f, 5.0f, 1e30f, 0.5f},
      {0.5f, 0.5f, 3.05f, 7.5f, 9.0f, 5.0f, 6.0f, 8.0f}};
  const LoadedGroup group = MakeGroup({"A", "B", "C", "D"}, NumberedTests(8), rows);
  for (const char* results : {"00000000", "+0-0+0-0", "0+0+0+0+", "++++++++"}) {
    for (const std::vector<int>& ranked :
         {std::vector<int>{1, 2, 3, 4}, {1, 4}, {2, 1, 3}, {1}, {}}) {
      const IsolateResults isolate = ResultsOf(results);
      const std::string expected =
          Described(StraightforwardSeparations(group.database, isolate, ranked));
      EXPECT_EQ(Described(FindSeparations(group.database, isolate, ranked)), expected) << results;
      // Into room left by an isolate of more candidates and more findings.
      std::vector<Separation> reused =
          FindSeparations(group.database, ResultsOf("00000000"), std::vector<int>{2, 1, 3, 4});
      FindSeparations(group.database, isolate, ranked, &reused);
      EXPECT_EQ(Described(reused), expected) << results;
    }
  }
  // The boundary cases themselves, all tests not done, B against A.
  EXPECT_EQ(Described(FindSeparations(group.database, ResultsOf("00000000"), {1, 2})),
            "2: 2-0.7 3-0.7 7-3276.7 8-0.8\n");
}

}  // namespace
}  // namespace talvorx
