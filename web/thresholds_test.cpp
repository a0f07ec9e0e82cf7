// The thresholds a client gives, against the bounds identify keeps to.
#include "web/thresholds.h"

#include <gtest/gtest.h>

namespace talvorx {
namespace {

TEST(ThresholdsTest, BoundsAreThoseOfIdentify) {
  const struct {
    double value;
    bool accept;
    bool atypical;
  } cases[] = {
      {0.0, false, true}, {1e-300, true, true},      {0.5, true, true},
      {1.0, true, false}, {1.0000001, false, false}, {-0.0001, false, false},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(IsAcceptThreshold(test.value), test.accept) << test.value;
    EXPECT_EQ(IsAtypicalThreshold(test.value), test.atypical) << test.value;
  }
}

TEST(ThresholdsTest, TextIsAPlainDecimal) {
  EXPECT_EQ(ReadThresholdText("0.99"), 0.99);
  EXPECT_EQ(ReadThresholdText("1"), 1.0);
  EXPECT_EQ(ReadThresholdText(".5"), 0.5);
  for (const char* refused : {"", " 0.9", "0.9 ", "1e-3", "0x1", "0.9x", "+0.9"}) {
    EXPECT_FALSE(ReadThresholdText(refused).has_value()) << refused;
  }
  // What reads as a number but is none is outside both bounds.
  for (const char* not_finite : {"nan", "inf", "-inf"}) {
    const double value = ReadThresholdText(not_finite).value_or(0.5);
    EXPECT_FALSE(IsAcceptThreshold(value)) << not_finite;
    EXPECT_FALSE(IsAtypicalThreshold(value)) << not_finite;
  }
}

}  // namespace
}  // namespace talvorx
