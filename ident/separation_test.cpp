#include "ident/separation.h"

#include <gtest/gtest.h>

#include "ident/report_findings.h"
#include "text/number_text.h"

namespace talvorx {
namespace {

// The values stand as the database holds them, in single precision; the rule takes their
// difference in double.
TEST(SeparationTest, SeparatesByMoreThanTheBoundWithTheSignOfTheHigher) {
  const struct {
    float first;
    float second;
    int sign;
  } cases[] = {
      // 6.50000024 apart in single precision: beyond the bound.
      {9.55f, 3.05f, 1},
      {3.05f, 9.55f, -1},
      // Exactly the bound, both ways round, at either end of the scale.
      {9.5f, 3.0f, 0},
      {3.0f, 9.5f, 0},
      {7.5f, 1.0f, 0},
      {0.25f, 6.75f, 0},
      // 6.49999976 apart: below the bound, though both read as two decimals 6.5 apart.
      {9.99f, 3.49f, 0},
      // Just beyond the bound, and well beyond it.
      {7.52f, 1.01f, 1},
      {1.01f, 7.52f, -1},
      {8.5f, 1.0f, 1},
      {0.01f, 9.99f, -1},
      // A difference of 6, and none.
      {7.0f, 1.0f, 0},
      {5.0f, 5.0f, 0},
      // Values far off the scale, as the report shows those that are finite.
      {1e30f, -1e30f, 1},
      {-1e30f, 5.0f, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SeparationSign(c.first, c.second), c.sign) << c.first << " and " << c.second;
  }
}

// The rule is the rounding of the difference half to even: the report shows that rounded
// difference, and it separates exactly when it is more than kSeparatingDifference, with the sign
// of the difference.
TEST(SeparationTest, AgreesWithTheRoundedDifferenceEverywhereOnTheScale) {
  int separating = 0;
  for (int a = 0; a <= 1000; a += 5) {
    for (int b = 0; b <= 1000; b += 5) {
      const float first = static_cast<float>(a) / 100.0f;
      const float second = static_cast<float>(b) / 100.0f;
      const int rounded = RoundedDifference(first, second);
      const int expected = rounded > kSeparatingDifference    ? 1
                           : rounded < -kSeparatingDifference ? -1
                                                              : 0;
      ASSERT_EQ(SeparationSign(first, second), expected) << first << " and " << second;
      separating += expected != 0;
    }
  }
  // Both sides of the bound were met.
  EXPECT_GT(separating, 0);
}

TEST(SeparationTest, TheBoundIsNamedAsItIs) {
  EXPECT_EQ(ShortestDigitsShifted(static_cast<float>(kSeparatingBound), 0), kSeparatingBoundText);
}

}  // namespace
}  // namespace talvorx
