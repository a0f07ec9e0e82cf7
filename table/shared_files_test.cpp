#include "table/shared_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talvorx {
namespace {

// count names "T1", "T2" ..., one a line, each line ending in CR LF.
std::string Lines(int count, const std::string& stem) {
  std::string text;
  for (int k = 1; k <= count; ++k) text += stem + std::to_string(k) + "\r\n";
  return text;
}

TEST(SharedFilesTest, RowsThatReadTheSameFileUnderAnyKind) {
  const struct {
    int row;
    DatabaseFileKind kind;
    std::vector<int> rows;
  } cases[] = {
      {2, DatabaseFileKind::kTests, {4}},  // CLETES.dat
      {4, DatabaseFileKind::kTests, {2}},
      {7, DatabaseFileKind::kTests, {8, 9}},       // LACTES.dat
      {7, DatabaseFileKind::kProbabilities, {9}},  // LACDAT.dat
      {7, DatabaseFileKind::kOrganisms, {}},
      {1, DatabaseFileKind::kProbabilities, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RowsSharingFile(c.row, c.kind), c.rows) << c.row;
  }
}

// count values of 5 on one line, each written as `five`, separated by commas.
std::string Fives(int count, const std::string& five) {
  std::string text = five;
  for (int k = 1; k < count; ++k) text += "," + five;
  return text + "\r\n";
}

TEST(SharedFilesTest, ARowChangesWhenTheItemsItReadsChange) {
  // Row 4 reads the 22 test names of CLETES.dat as row 2 does; rows 7 and 9 read the leading
  // 28 x 23 and all 34 x 23 values of LACDAT.dat.
  const std::string names = Lines(22, "T");
  const std::string values = Fives(34 * 23, "5.00");
  const std::string last_changed = values.substr(0, values.size() - 6) + "6.00\r\n";
  const std::string first_changed = "6.00" + values.substr(4);
  const struct {
    const char* what;
    int row;
    DatabaseFileKind kind;
    std::string existing;
    std::string replacement;
    std::vector<int> changed;
  } cases[] = {
      {"the same names", 2, DatabaseFileKind::kTests, names, names, {}},
      {"the same names, quoted and marked",
       2,
       DatabaseFileKind::kTests,
       names,
       "\xEF\xBB\xBF\"T1\"\r\n" + names.substr(4),
       {}},
      {"the same names, the old in code page 437",
       2,
       DatabaseFileKind::kTests,
       Lines(21, "T") + "\x84\r\n",
       Lines(21, "T") + "\xC3\xA4\r\n",
       {}},
      {"a name changed", 2, DatabaseFileKind::kTests, names, Lines(21, "T") + "X\r\n", {4}},
      {"a name more", 2, DatabaseFileKind::kTests, names, names + "T23\r\n", {}},
      {"a name fewer", 2, DatabaseFileKind::kTests, names, Lines(21, "T"), {4}},
      {"too few names before", 2, DatabaseFileKind::kTests, Lines(3, "T"), "X\r\n", {}},
      {"the same values written otherwise",
       7,
       DatabaseFileKind::kProbabilities,
       values,
       Fives(34 * 23, "5"),
       {}},
      {"the last value changed", 7, DatabaseFileKind::kProbabilities, values, last_changed, {9}},
      // Row 7 reads the first 28 x 23 values only.
      {"the last value changed, for row 7",
       9,
       DatabaseFileKind::kProbabilities,
       values,
       last_changed,
       {}},
      {"the first value changed", 9, DatabaseFileKind::kProbabilities, values, first_changed, {7}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RowsChangedByReplacement(c.row, c.kind, c.existing, c.replacement), c.changed)
        << c.what;
  }
}

}  // namespace
}  // namespace talvorx
