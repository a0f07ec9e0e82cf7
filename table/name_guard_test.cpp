#include "table/name_guard.h"

#include <gtest/gtest.h>

namespace talvorx {
namespace {

// Each name, guarded for export, and what import reads back from the guarded cell.
TEST(NameGuardTest, ExportGuardsWhatImportTakesOff) {
  const struct {
    const char* name;
    const char* cell;
  } cases[] = {
      {"=A1", "'=A1"},    {"+ve", "'+ve"}, {"-", "'-"},    {"@home", "'@home"},
      {"'", "''"},        {"'=x", "''=x"}, {"''", "'''"},  {"'quoted'", "''quoted'"},
      {"Alpha", "Alpha"}, {"", ""},        {"a=b", "a=b"}, {" =x", " =x"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GuardedName(c.name), c.cell) << c.name;
    EXPECT_EQ(UnguardedName(c.cell), c.name) << c.cell;
  }
}

// A "'" in front of anything else is part of the name, as a spreadsheet's own export has it.
TEST(NameGuardTest, OnlyAGuardBeforeWhatNeedsOneIsTakenOff) {
  const struct {
    const char* cell;
    const char* name;
  } cases[] = {
      {"'a", "'a"}, {"' =x", "' =x"}, {"'#x", "'#x"}, {"'", "'"}, {"x'=", "x'="}, {"'''=", "''="},
  };
  for (const auto& c : cases) EXPECT_EQ(UnguardedName(c.cell), c.name) << c.cell;
}

}  // namespace
}  // namespace talvorx
