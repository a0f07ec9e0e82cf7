#include "report/verdict_line.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/group_fixture.h"

namespace talvorx {
namespace {

TEST(VerdictLineTest, TheNumberThatDecidedAndTheThresholdInForce) {
  // A is 99 % positive in each test: "+++" scores 0.999999, "++-" 0.990 with a typicality of
  // 1/99, both shown as the single-precision values they are.
  const LoadedGroup two =
      MakeGroup({"A", "B"}, NumberedTests(3), {{9.9f, 9.9f, 9.9f}, {0.1f, 0.1f, 0.1f}});
  // 120 species alike: none reaches 0.010.
  const LoadedGroup many = AlikeSpecies(120, {9.0f, 1.0f});
  const struct {
    const LoadedGroup& group;
    const char* results;
    VerdictThresholds thresholds;
    const char* line;
  } cases[] = {
      {two, "+++", {}, "Verdict: identified (score 0.999999, at least 0.999)"},
      {two, "+++", {1e-09, 0.001}, "Verdict: identified (score 0.999999, at least 1e-09)"},
      {two, "++-", {}, "Verdict: low discrimination (score 0.99000007, below 0.999)"},
      {two, "++-", {0.98, 0.02}, "Verdict: atypical (typicality 0.010101049022522323, below 0.02)"},
      {two, "++-", {0.98, 5.2e-05}, "Verdict: identified (score 0.99000007, at least 0.98)"},
      {two, "000", {}, "Verdict: no results"},
      {many, "+-", {}, "Verdict: low discrimination (score 0.008333333, below 0.999)"},
      // A threshold below the candidates' own still identifies no isolate without candidates.
      {many,
       "+-",
       {0.005, 0.001},
       "Verdict: low discrimination (score 0.008333333, below 0.010: no candidate)"},
  };
  for (const auto& c : cases) {
    const IsolateScorer scorer(c.group.database, Edition::kTalvorx2);
    EXPECT_EQ(VerdictLine(Identify(scorer, ResultsOf(c.results), c.thresholds), c.thresholds),
              c.line)
        << c.results;
  }
}

}  // namespace
}  // namespace talvorx
