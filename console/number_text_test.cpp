/*
 * Checks number and score formatting against exact strings, blanks included. The cases cover the
 * edges: where plain notation gives way to an exponent, where rounding carries, and where a score
 * outgrows its field. Rounding works on the exact binary value, so a literal's type matters as
 * much as its spelling.
 */
#include "console/number_text.h"

#include <cmath>

#include <gtest/gtest.h>

namespace talvorx {
namespace {

struct FloatCase {
  float value;
  const char* text;
};

TEST(NumberTextTest, SingleValues) {
  // Plain notation needs the last digit's power of ten within 7 of zero and at most seven integer
  // digits. So .1234567, ending at power -7, stays plain, while 0.01234567 ends at -8 and takes an
  // exponent.
  const FloatCase cases[] = {
      {2.5f, " 2.5 "},
      {0.5f, " .5 "},
      {0.01f, " .01 "},
      {-0.25f, "-.25 "},
      {1200.0f, " 1200 "},
      {0.8765432f, " .8765432 "},
      {1e6f, " 1000000 "},
      {1e7f, " 1E+07 "},
      {0.05432101f, " 5.432101E-02 "},
      {1.5e-8f, " 1.5E-08 "},
      {0.1234567f, " .1234567 "},
      {0.01234567f, " 1.234567E-02 "},
      {0.0f, " 0 "},
      {-0.0f, " 0 "},
      {9.99f, " 9.99 "},
      {12.5f, " 12.5 "},
      {1.0f / 3.0f, " .3333333 "},
      {2.0f / 3.0f, " .6666667 "},
      {9999999.5f, " 1E+07 "},        // rounds up into an eighth digit
      {123456789.0f, " 1.234568E+08 "},
      {-1e-3f, "-.001 "},
  };
  for (const FloatCase& c : cases) {
    EXPECT_EQ(NumberText(c.value), c.text) << "value " << c.value;
  }
}

TEST(NumberTextTest, RoundsHalfUpOnTheExactExpansion) {
  // Each of these floats lies just off the half that its decimal spelling suggests.
  EXPECT_EQ(NumberText(1.0000005f), " 1 ");          // the float lies below the half
  EXPECT_EQ(NumberText(8.0000005f), " 8.000001 ");   // the float lies above the half
  // The sum is 0.50000047..., so the eighth digit, 7, lifts the seventh from 4 to 5.
  EXPECT_EQ(NumberText(0.5f + 0.0000005f), " .5000005 ");
}

TEST(NumberTextTest, NeverShowsNonNumbers) {
  EXPECT_EQ(NumberText(std::nanf("")), " 0 ");
  EXPECT_EQ(NumberText(INFINITY), " 3.402823E+38 ");
  EXPECT_EQ(NumberText(-INFINITY), "-3.402823E+38 ");
}

TEST(NumberTextTest, Integers) {
  EXPECT_EQ(NumberText(int16_t{0}), " 0 ");
  EXPECT_EQ(NumberText(int16_t{-1}), "-1 ");
  EXPECT_EQ(NumberText(int16_t{42}), " 42 ");
  EXPECT_EQ(NumberText(int16_t{32767}), " 32767 ");
  // The magnitude 32768 does not fit in int16_t, so NumberText negates the value as an int.
  EXPECT_EQ(NumberText(int16_t{-32768}), "-32768 ");
}

TEST(ScorePictureTest, ThreeDecimalsHalfUp) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {1.0, "1.000"},      {0.0004, "0.000"},  {0.0005, "0.001"}, {0.76415, "0.764"},
      {0.23585, "0.236"},  {0.5, "0.500"},     {0.0, "0.000"},    {0.9996, "1.000"},
      {9.9996, "%10.000"}, {12.5, "%12.500"},
  };
  // 9.9996 rounds to 10.000, six characters for a field of five, so a % goes in front and no digit
  // is cut.
  for (const auto& c : cases) EXPECT_EQ(ScorePicture(c.value), c.text) << c.value;
  // Single-precision values are rounded on their exact expansion.
  EXPECT_EQ(ScorePicture(0.0005f), "0.001");   // 0.000500000023...
  EXPECT_EQ(ScorePicture(0.0025f), "0.002");   // 0.002499999944...
  EXPECT_EQ(ScorePicture(0.0035f), "0.004");   // 0.003500000108...
}

TEST(TestLinePictureTest, FourCharacterNameFieldAndSign) {
  EXPECT_EQ(TestLinePicture("UR", 0.25, '-'), "UR      0.250    -");
  EXPECT_EQ(TestLinePicture("GELATINASE", 0.76, '+'), "GELA    0.760    +");
  // The first character's two bytes count as one character, so the name needs no padding. The
  // literal is split because b, c and d would otherwise extend the hex escape.
  EXPECT_EQ(TestLinePicture("\xC3\xBC" "bcd", 0.8, '+'), "\xC3\xBC" "bcd    0.800    +");
  EXPECT_EQ(TestLinePicture("", 1.0, '-'), "        1.000    -");
}

}  // namespace
}  // namespace talvorx
