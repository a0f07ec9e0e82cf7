/*
 * Runs BeginsAsFormula over texts that start with each of the four signs and over near misses.
 */
#include "text/formula_guard.h"

#include <gtest/gtest.h>

namespace talvorx {
namespace {

TEST(FormulaGuardTest, TheFirstCharacterDecides) {
  // The last text is U+2212, a minus beyond ASCII: its first byte, 0xE2, is none of the four.
  const struct {
    const char* text;
    bool formula;
  } cases[] = {
      {"=SUM(A1)", true}, {"+5", true},     {"-", true},      {"@cmd", true},
      {"", false},        {"Alpha", false}, {"'=x", false},   {" =x", false},
      {"a=b", false},     {"\t=x", false},  {"#note", false}, {"\xE2\x88\x92", false},
  };
  for (const auto& c : cases) EXPECT_EQ(BeginsAsFormula(c.text), c.formula) << c.text;
}

}  // namespace
}  // namespace talvorx
