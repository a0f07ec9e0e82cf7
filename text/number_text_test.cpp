#include "text/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace talvorx {
namespace {

struct FloatCase {
  float value;
  const char* text;
};

TEST(NumberTextTest, SingleValues) {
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
      {9999999.5f, " 1E+07 "},  // rounds up into an eighth digit
      {123456789.0f, " 1.234568E+08 "},
      {-1e-3f, "-.001 "},
  };
  for (const FloatCase& c : cases) {
    EXPECT_EQ(NumberText(c.value), c.text) << "value " << c.value;
  }
}

TEST(NumberTextTest, RoundsHalfUpOnTheExactExpansion) {
  // Each of these floats lies just off the half that its decimal spelling suggests.
  EXPECT_EQ(NumberText(1.0000005f), " 1 ");         // the float lies below the half
  EXPECT_EQ(NumberText(8.0000005f), " 8.000001 ");  // the float lies above the half
  EXPECT_EQ(NumberText(0.5f + 0.0000005f), " .5000005 ");
}

TEST(NumberTextTest, NeverShowsNonNumbers) {
  EXPECT_EQ(NumberText(std::nanf("")), " 0 ");
  EXPECT_EQ(NumberText(INFINITY), " 3.402823E+38 ");
  EXPECT_EQ(NumberText(-INFINITY), "-3.402823E+38 ");
}

TEST(NumberTextTest, SevenDigitsWithoutTrailingZeros) {
  const struct {
    float magnitude;
    const char* digits;
    int first_exponent;
  } cases[] = {
      {1.0f, "1", 0},
      {1200.0f, "12", 3},
      {0.05432101f, "5432101", -2},
      {9999999.5f, "1", 7},
      {1.5e-8f, "15", -8},
      {123456789.0f, "1234568", 8},
      {8.0000005f, "8000001", 0},
      {1.0000005f, "1", 0},
      {0.1f, "1", -1},
  };
  for (const auto& c : cases) {
    const SignificantDigits number = SevenSignificantDigits(c.magnitude);
    EXPECT_EQ(number.digits, c.digits) << c.magnitude;
    EXPECT_EQ(number.first_exponent, c.first_exponent) << c.magnitude;
  }
}

TEST(NumberTextTest, LayoutIsFixedWhileTheDigitsStandWithinSevenPlacesOfThePoint) {
  const struct {
    bool negative;
    SignificantDigits number;
    const char* text;
  } cases[] = {
      {false, {"1", 0}, " 1 "},
      {false, {"25", 0}, " 2.5 "},
      {true, {"25", -1}, "-.25 "},
      {false, {"1", -2}, " .01 "},
      {false, {"12", 3}, " 1200 "},
      {false, {"123", 1}, " 12.3 "},
      {false, {"1", 6}, " 1000000 "},
      {false, {"1234567", 6}, " 1234567 "},
      {false, {"1234567", -1}, " .1234567 "},
      {false, {"5", -7}, " .0000005 "},
      // The first digit at 10^7 or beyond, or the last beyond 10^-7.
      {false, {"1", 7}, " 1E+07 "},
      {false, {"1234567", 7}, " 1.234567E+07 "},
      {false, {"1234567", -2}, " 1.234567E-02 "},
      {false, {"5", -8}, " 5E-08 "},
      {false, {"15", -8}, " 1.5E-08 "},
      {false, {"25", 9}, " 2.5E+09 "},
      {false, {"1", 10}, " 1E+10 "},
      {false, {"1", -45}, " 1E-45 "},
      {true, {"3402823", 38}, "-3.402823E+38 "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NumberLayout(c.negative, c.number), c.text)
        << c.number.digits << "e" << c.number.first_exponent;
  }
}

TEST(NumberTextTest, Integers) {
  EXPECT_EQ(NumberText(int16_t{0}), " 0 ");
  EXPECT_EQ(NumberText(int16_t{-1}), "-1 ");
  EXPECT_EQ(NumberText(int16_t{42}), " 42 ");
  EXPECT_EQ(NumberText(int16_t{32767}), " 32767 ");
  EXPECT_EQ(NumberText(int16_t{-32768}), "-32768 ");
  // Counts beyond 16 bits, from a database the command line reads.
  EXPECT_EQ(NumberText(int32_t{200000}), " 200000 ");
  EXPECT_EQ(NumberText(INT32_MAX), " 2147483647 ");
  EXPECT_EQ(NumberText(INT32_MIN), "-2147483648 ");
}

TEST(ScorePictureTest, ThreeDecimalsHalfUp) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {1.0, "1.000"}, {0.0004, "0.000"}, {0.0005, "0.001"}, {0.76415, "0.764"},  {0.23585, "0.236"},
      {0.5, "0.500"}, {0.0, "0.000"},    {0.9996, "1.000"}, {9.9996, "%10.000"}, {12.5, "%12.500"},
  };
  for (const auto& c : cases) EXPECT_EQ(ScorePicture(c.value), c.text) << c.value;
  // Single-precision values are rounded on their exact expansion.
  EXPECT_EQ(ScorePicture(0.0005f), "0.001");  // 0.000500000023...
  EXPECT_EQ(ScorePicture(0.0025f), "0.002");  // 0.002499999944...
  EXPECT_EQ(ScorePicture(0.0035f), "0.004");  // 0.003500000108...
}

// The boundaries of the picture's rounding: exact halves at the third decimal go up, their
// neighbours one unit in the last place away go to the nearer side, values whose decimal
// spelling is a half but whose double lies below it go down.
TEST(ScorePictureTest, RoundingBoundaries) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.625 / 10, "0.063"},  // exactly 0.0625
      {std::nextafter(0.0625, 0.0), "0.062"},
      {std::nextafter(0.0625, 1.0), "0.063"},
      {0.375 / 10, "0.037"},  // 0.0374999999999999986...
      {0.1875, "0.188"},
      {0.9375, "0.938"},
      {0.0005, "0.001"},  // 0.000500000000000000010...
      {std::nextafter(0.0005, 0.0), "0.000"},
      {0.9995, "1.000"},  // 0.99950000000000005507...
      {std::nextafter(0.9995, 0.0), "0.999"},
      {-0.0625, "%-0.063"},
      {-0.1, "%-0.100"},
      {-0.0004, "0.000"},  // rounds to zero: no sign
      {-0.0, "0.000"},
      {9.9995, "9.999"},  // 9.99949999999999938893...
      {std::nextafter(9.9995, 10.0), "%10.000"},
      {9.9994, "9.999"},
      {0.001, "0.001"},
      {0.01, "0.010"},
      {0.1, "0.100"},
      {10.0, "%10.000"},
      {100.0, "%100.000"},
      {1e8, "%100000000.000"},
      {999999999.9995, "%1000000000.000"},
      {std::nextafter(1e9, 0.0), "%1000000000.000"},
      {1e9, "%1E+09 "},
      {-1e9, "%-1E+09 "},
      {1e12, "%1E+12 "},
      {4.9e-324, "0.000"},
      {std::numeric_limits<double>::quiet_NaN(), "0.000"},
  };
  for (const auto& c : cases) EXPECT_EQ(ScorePicture(c.value), c.text) << std::hexfloat << c.value;
}

// The boundaries of seven significant digits: exact ties at the eighth digit go up, the switch
// from fixed to exponent notation, powers of ten, and the smallest and largest singles.
TEST(NumberTextTest, RoundingAndNotationBoundaries) {
  const FloatCase cases[] = {
      {0x1p-11f, " 4.882813E-04 "},     // exactly 0.00048828125
      {12345665.0f, " 1.234567E+07 "},  // exactly representable: a tie at the eighth digit
      {12345675.0f, " 1.234568E+07 "},
      {12345666.0f, " 1.234567E+07 "},
      {0.5f + 0x1p-24f, " .5000001 "},  // 0.500000059604644775390625
      {9999999.0f, " 9999999 "},
      {9999999.5f, " 1E+07 "},
      {16777215.0f, " 1.677722E+07 "},
      {1e-7f, " .0000001 "},
      {1e-8f, " 1E-08 "},
      {1e-6f, " .000001 "},
      {1.5e-7f, " 1.5E-07 "},
      {1e-1f, " .1 "},
      {1e1f, " 10 "},
      {1e5f, " 100000 "},
      {-1e8f, "-1E+08 "},
      {0x1p-149f, " 1.401298E-45 "},
      {std::numeric_limits<float>::min(), " 1.175494E-38 "},
      {std::numeric_limits<float>::max(), " 3.402823E+38 "},
  };
  for (const FloatCase& c : cases) {
    EXPECT_EQ(NumberText(c.value), c.text) << std::hexfloat << c.value;
  }
}

TEST(TestLinePictureTest, FourCharacterNameFieldAndSign) {
  EXPECT_EQ(TestLinePicture("UR", 0.25, '-'), "UR      0.250    -");
  EXPECT_EQ(TestLinePicture("GELATINASE", 0.76, '+'), "GELA    0.760    +");
  EXPECT_EQ(TestLinePicture("\xC3\xBC"
                            "bcd",
                            0.8, '+'),
            "\xC3\xBC"
            "bcd    0.800    +");
  EXPECT_EQ(TestLinePicture("", 1.0, '-'), "        1.000    -");
}

}  // namespace
}  // namespace talvorx
