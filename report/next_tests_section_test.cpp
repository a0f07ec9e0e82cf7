/*
 * Checks the section's exact text for two tests and for none.
 */
#include "report/next_tests_section.h"

#include <gtest/gtest.h>

#include "tests/group_fixture.h"

namespace talvorx {
namespace {

TEST(NextTestsSection, EachTestWithItsGainAndTheBestSpeciesAfterEitherResult) {
  const LoadedGroup group =
      MakeGroup({"Alpha", "Beta\x07"}, {"Indole", "Urea"}, {{9.0f, 1.0f}, {1.0f, 9.0f}});
  // Test 2 comes first yet is numbered 1, as numbers follow the list. The gain 0.0005 rounds to
  // 0.001, the chance 0.5004 to 0.500, and the \x07 in a name must come out as "?".
  const std::vector<NextTest> tests = {
      {2, 0.53124, 0.5004, {2, 0.9f}, {1, 0.9f}},
      {1, 0.0005, 0.25, {1, 0.99868286f}, {2, 1.0f}},
  };
  EXPECT_EQ(NextTestsSection(group.database, tests),
            "Next tests:\n"
            "1. Urea   gain 0.531 bits, chance of + 0.500\n"
            "   if +  Beta? 0.9\n"
            "   if -  Alpha 0.9\n"
            "2. Indole gain 0.001 bits, chance of + 0.250\n"
            "   if +  Alpha 0.99868286\n"
            "   if -  Beta? 1\n");
  EXPECT_EQ(NextTestsSection(group.database, {}), "Next tests: none\n");
}

}  // namespace
}  // namespace talvorx
