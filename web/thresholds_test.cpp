// The thresholds a client gives, against the bounds identify keeps to and its reading of them.
#include "web/thresholds.h"

#include <gtest/gtest.h>

namespace talvorx {
namespace {

// The two bounds mirror each other at the ends: 0 is refused for accept and taken for atypical, 1
// the other way round. 1e-300 shows that accept takes a tiny value as long as it is above 0.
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

TEST(ThresholdsTest, TextIsANumberInDecimalOrScientificNotation) {
  const struct {
    const char* text;
    double value;
  } numbers[] = {{"0.99", 0.99}, {"1", 1.0}, {".5", 0.5}, {"5e-4", 5e-4}, {"1E-3", 1e-3}};
  for (const auto& test : numbers) {
    const ThresholdText read = ReadThresholdText(test.text);
    EXPECT_EQ(read.value, test.value) << test.text;
    EXPECT_FALSE(read.too_small) << test.text;
  }
  // Most of these stop the reading early or at once: "0x1" ends after the 0, "1e" after the 1, and
  // a leading plus is not read. "1e999" is read whole but is too large, so it must not count as
  // too small.
  for (const char* refused : {"", " 0.9", "0.9 ", "0x1", "0.9x", "+0.9", "1e", "1e999"}) {
    const ThresholdText read = ReadThresholdText(refused);
    EXPECT_FALSE(read.value.has_value()) << refused;
    EXPECT_FALSE(read.too_small) << refused;
  }
  const ThresholdText tiny = ReadThresholdText("1e-999");
  EXPECT_FALSE(tiny.value.has_value());
  EXPECT_TRUE(tiny.too_small);
  // A negative number this small rounds to -0, and its sign keeps it from being reported as too
  // small.
  EXPECT_FALSE(ReadThresholdText("-1e-999").too_small);
  EXPECT_EQ(FaultWithText(AcceptFault(), "1e-999", tiny),
            "accept takes a score above 0 and at most 1, in decimal or scientific notation, not "
            "1e-999, which reads as 0");
  EXPECT_EQ(FaultWithText(AtypicalFault(), "2", ReadThresholdText("2")),
            "atypical takes a typicality from 0 to below 1, not 2");
}

TEST(ThresholdsTest, WhatReadsAsANumberButIsNoneIsOutsideBothBounds) {
  for (const char* not_finite : {"nan", "inf", "-inf"}) {
    // 0.5 lies within both bounds, so a text that gave no value would fail the checks below. NaN
    // fails them because each comparison with it is false.
    const double value = ReadThresholdText(not_finite).value.value_or(0.5);
    EXPECT_FALSE(IsAcceptThreshold(value)) << not_finite;
    EXPECT_FALSE(IsAtypicalThreshold(value)) << not_finite;
  }
}

}  // namespace
}  // namespace talvorx
