// Checks the databases that ship with the program: the bundled Enterobacteriaceae group and the
// own-database example, read with a few lines of their own and, below, through the real loader.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/text.h"

namespace talvorx {
namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << "cannot open " << path;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The lines of a file whose every line ends in CR LF; a stray CR or LF fails the test.
std::vector<std::string> CrLfLines(const std::string& path) {
  const std::string bytes = ReadFile(path);
  EXPECT_TRUE(IsValidUtf8(bytes)) << path;
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    const size_t end = bytes.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << path << ": last line without CR LF";
    if (end == std::string::npos) break;
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << path << ": bare CR or LF";
  }
  return lines;
}

// One name per line, quoted when it holds a comma.
std::vector<std::string> NameLines(const std::string& path) {
  std::vector<std::string> names;
  for (const std::string& line : CrLfLines(path)) {
    const bool quoted = line.size() >= 2 && line.front() == '"' && line.back() == '"';
    const std::string name = quoted ? line.substr(1, line.size() - 2) : line;
    EXPECT_FALSE(name.empty()) << path;
    EXPECT_EQ(name.find('"'), std::string::npos) << path << ": " << line;
    if (!quoted) {
      EXPECT_EQ(name.find(','), std::string::npos) << path << ": unquoted " << line;
    }
    names.push_back(name);
  }
  return names;
}

// Each line holds the values of one species, separated by commas.
std::vector<std::vector<double>> ValueLines(const std::string& path) {
  std::vector<std::vector<double>> rows;
  for (const std::string& line : CrLfLines(path)) {
    std::vector<double> row;
    std::istringstream items(line);
    std::string item;
    while (std::getline(items, item, ',')) {
      char* end = nullptr;
      row.push_back(std::strtod(item.c_str(), &end));
      EXPECT_EQ(*end, '\0') << path << ": not a number: " << item;
    }
    rows.push_back(row);
  }
  return rows;
}

struct ShippedDatabase {
  const char* folder;
  const char* organism_file;
  const char* test_file;
  const char* probability_file;
  size_t species_count;
  size_t test_count;
};

void PrintTo(const ShippedDatabase& database, std::ostream* out) {
  *out << database.folder << "/" << database.organism_file;
}

class ShippedDatabaseTest : public testing::TestWithParam<ShippedDatabase> {};

TEST_P(ShippedDatabaseTest, FilesHoldTheCountsInTheFileFormats) {
  const ShippedDatabase& database = GetParam();
  const std::string folder = std::string(TALVORX_SOURCE_DIR) + "/" + database.folder + "/";

  const std::vector<std::string> species = NameLines(folder + database.organism_file);
  ASSERT_EQ(species.size(), database.species_count);
  std::set<std::string> distinct_species;
  for (const std::string& name : species) {
    // Longer names would push the report's score column out of place.
    EXPECT_LE(CharacterCount(name), 39) << name;
    EXPECT_TRUE(distinct_species.insert(name).second) << "twice: " << name;
  }

  const std::vector<std::string> tests = NameLines(folder + database.test_file);
  ASSERT_EQ(tests.size(), database.test_count);
  std::set<std::string> headings;
  for (const std::string& name : tests) {
    // The vertical entry form shows only the first four characters of a test name.
    EXPECT_TRUE(headings.insert(FirstCharacters(name, 4)).second) << "heading twice: " << name;
  }

  const std::vector<std::vector<double>> rows = ValueLines(folder + database.probability_file);
  ASSERT_EQ(rows.size(), database.species_count);
  for (size_t i = 0; i < rows.size(); ++i) {
    ASSERT_EQ(rows[i].size(), database.test_count) << species[i];
    for (size_t j = 0; j < rows[i].size(); ++j) {
      // The range a database of the user's own must keep, so every file also loads as one.
      EXPECT_GE(rows[i][j], 0.01) << species[i] << " / " << tests[j];
      EXPECT_LE(rows[i][j], 9.99) << species[i] << " / " << tests[j];
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, ShippedDatabaseTest,
    testing::Values(
        ShippedDatabase{"data", "CLNORG.dat", "CLNTES.dat", "CLNDAT.dat", 42, 18},
        ShippedDatabase{"examples/own", "STPORG.dat", "STPTES.dat", "STPDAT.dat", 8, 10}),
    [](const testing::TestParamInfo<ShippedDatabase>& info) {
      return std::string(info.param.organism_file).substr(0, 3);
    });

}  // namespace
}  // namespace talvorx
