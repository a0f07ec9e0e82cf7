/*
 * Tests the text of the three database files in two ways: against the exact bytes expected, and by
 * reading it back with FileItemReader, the reader of such files. The first pins quotes, decimals
 * and line ends, the second that writer and reader agree.
 */
#include "table/database_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/file_item_reader.h"

namespace talvorx {
namespace {

// With one test each value ends its own line; with one species a single line holds them all.
TEST(DatabaseFilesTest, NamesALineAndValuesALineASpecies) {
  const struct {
    const char* what;
    DatabaseTable table;
    std::array<std::string, 3> texts;
  } cases[] = {
      {"two by two",
       {{"Escherichia coli", "Shigella, group A"}, {"GLU", "LAC"}, {950, 10, 500, 990}},
       {"Escherichia coli\r\n\"Shigella, group A\"\r\n", "GLU\r\nLAC\r\n",
        "9.50,0.10\r\n5.00,9.90\r\n"}},
      {"one test",
       {{"A", "B", "C"}, {"Indole, 24 h"}, {950, 50, 500}},
       {"A\r\nB\r\nC\r\n", "\"Indole, 24 h\"\r\n", "9.50\r\n0.50\r\n5.00\r\n"}},
      {"one species",
       {{"A"}, {"T1", "T2", "T3"}, {10, 20, 990}},
       {"A\r\n", "T1\r\nT2\r\nT3\r\n", "0.10,0.20,9.90\r\n"}},
  };
  for (const auto& c : cases) EXPECT_EQ(DatabaseFileTexts(c.table), c.texts) << c.what;
}

// What the files' readers take from a text: its names, or its values in hundredths.
std::vector<std::string> ReadNames(const std::string& text) {
  FileItemReader reader(FileItemReader::Kind::kNames, "names", text, nullptr);
  std::vector<std::string> names;
  for (std::string name; reader.ReadName(&name);) names.push_back(name);
  return names;
}
std::vector<int> ReadHundredths(const std::string& text) {
  FileItemReader reader(FileItemReader::Kind::kValues, "values", text, nullptr);
  std::vector<int> values;
  for (float value = 0; reader.ReadValue(&value);) {
    // The cast cuts off decimals, so a product falling just short of 999 would become 998 without
    // the added half.
    values.push_back(static_cast<int>(value * 100 + 0.5f));
  }
  return values;
}

// 1 and 999 are written as 0.01 and 9.99, where a lost leading zero or decimal would show. The
// names carry commas and UTF-8 letters; one literal is split before "C", which would otherwise be
// read as a further hexadecimal digit of the escape.
TEST(DatabaseFilesTest, TheReadersReadBackWhatWasWritten) {
  const DatabaseTable table = {{"Escherichia coli", "Shigella, group A", "Salmonella \xC3\xA9"},
                               {"GLU",
                                "Gas, 37 \xC2\xB0"
                                "C"},
                               {950, 10, 500, 990, 1, 999}};
  const std::array<std::string, 3> texts = DatabaseFileTexts(table);
  EXPECT_EQ(ReadNames(texts[0]), table.species_names);
  EXPECT_EQ(ReadNames(texts[1]), table.test_names);
  EXPECT_EQ(ReadHundredths(texts[2]), table.values);
}

}  // namespace
}  // namespace talvorx
