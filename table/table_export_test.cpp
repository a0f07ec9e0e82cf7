/*
 * Pins PercentText on one table of values: a zero is filled in where the point passes the last
 * digit, small values take no exponent, and the sign stays.
 */
#include "table/table_export.h"

#include <gtest/gtest.h>

namespace talvorx {
namespace {

TEST(PercentText, ShortestDigitsWithThePointMovedOnePlace) {
  const struct {
    float value;
    const char* percent;
  } cases[] = {
      {9.55f, "95.5"},        {0.01f, "0.1"},   {0.1f, "1"},       {10.0f, "100"}, {9.99f, "99.9"},
      {5.0f, "50"},           {0.123f, "1.23"}, {1e-5f, "0.0001"}, {0.0f, "0"},    {-0.5f, "-5"},
      {123456.0f, "1234560"},
  };
  for (const auto& c : cases) EXPECT_EQ(PercentText(c.value), c.percent) << c.value;
}

}  // namespace
}  // namespace talvorx
