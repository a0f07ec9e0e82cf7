// Checks the databases that ship with the program: the bundled Enterobacteriaceae group and the
// own-database example, read with a few lines of their own and, below, through the real loader.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/screen_grid.h"
#include "console/transcript.h"
#include "db/loader.h"
#include "dialogue/context.h"
#include "dialogue/group_steps.h"
#include "ident/score.h"
#include "tests/memory_keyboard.h"
#include "tests/scripted_run.h"
#include "tests/test_folder.h"
#include "text/utf8.h"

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

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedDatabaseTest,
                         testing::Values(ShippedDatabase{"data", "CLNORG.dat", "CLNTES.dat",
                                                         "CLNDAT.dat", 42, 18},
                                         ShippedDatabase{"examples/own", "STPORG.dat", "STPTES.dat",
                                                         "STPDAT.dat", 8, 10}),
                         [](const testing::TestParamInfo<ShippedDatabase>& info) {
                           return std::string(info.param.organism_file).substr(0, 3);
                         });

// Both shipped databases also pass as a database of the user's own: counted, confirmed, every
// value in range, loaded.
TEST_P(ShippedDatabaseTest, PassesAsOwnDatabase) {
  const ShippedDatabase& database = GetParam();
  const std::string folder = std::string(TALVORX_SOURCE_DIR) + "/" + database.folder + "/";
  ScreenGrid screen;
  MemoryKeyboard keys;
  Transcript transcript;
  Console console(screen, keys);
  console.AddDisplay(&transcript);
  SessionContext context(console, Edition::kTalvorx2);
  context.pad_blanks = std::string(kPadBlankCount, ' ');
  keys.Type(folder + database.organism_file + "\ny" + folder + database.test_file + "\ny" + folder +
            database.probability_file + "\n");

  LoadOwnGroup(context);

  const std::string& text = transcript.text();
  std::ostringstream species_line, test_line;
  species_line << " " << database.species_count << "  MICROORGANISM NAMES";
  test_line << " " << database.test_count << "  TEST NAMES FOUND";
  EXPECT_NE(text.find(species_line.str()), std::string::npos) << text;
  EXPECT_NE(text.find(test_line.str()), std::string::npos) << text;
  EXPECT_NE(text.find("DATA ARE COMPLETE"), std::string::npos) << text;
  EXPECT_EQ(text.find("WRONG DATA FORMAT"), std::string::npos) << text;
  ASSERT_TRUE(context.group.has_value());
  EXPECT_EQ(static_cast<size_t>(context.group->database.species_count), database.species_count);
  EXPECT_EQ(static_cast<size_t>(context.group->database.test_count), database.test_count);
}

// The Enterobacteriaceae group loaded by the program's own loader from data/.
class EnterobacteriaceaeTest : public testing::Test {
 protected:
  EnterobacteriaceaeTest() : console_(screen_, keys_), context_(console_, Edition::kTalvorx2) {
    context_.pad_blanks = std::string(kPadBlankCount, ' ');
    // Catalogue row 1, the bundled Enterobacteriaceae.
    CurrentFolder here(std::string(TALVORX_SOURCE_DIR) + "/data");
    LoadCatalogueGroup(context_, 1);
  }

  const GroupDatabase& database() const { return context_.group->database; }

  ScreenGrid screen_;
  MemoryKeyboard keys_;
  Console console_;
  SessionContext context_;
};

TEST_F(EnterobacteriaceaeTest, LoaderReadsQuotedNamesWholeAndPadsTestNames) {
  ASSERT_TRUE(context_.group.has_value());
  EXPECT_EQ(database().SpeciesName(1), "Escherichia coli");
  EXPECT_EQ(database().SpeciesName(2), "Escherichia coli, inactive");
  EXPECT_EQ(database().SpeciesName(6), "Shigella serogroups A, B, C");
  EXPECT_EQ(database().SpeciesName(8), "Salmonella enterica, most serovars");
  EXPECT_EQ(database().SpeciesName(42), "Leclercia adecarboxylata");
  EXPECT_EQ(database().longest_test_name, 23);
  EXPECT_EQ(database().TestName(1), "Indole" + std::string(17, ' '));
  EXPECT_EQ(database().TestName(18), "D-Mannitol fermentation");
  EXPECT_FLOAT_EQ(database().probabilities.Get(1, 1), 9.8f);
  EXPECT_FLOAT_EQ(database().probabilities.Get(42, 18), 9.90f);
}

// Textbook profiles in test order, six tests to a group: indole, methyl red, Voges-Proskauer,
// citrate, H2S, urea | phenylalanine, lysine, arginine, ornithine, motility, gelatin |
// KCN, malonate, gas, lactose, sucrose, mannitol. "0" stands for a reaction that varies.
struct TypicalProfile {
  const char* species;
  const char* results;
};

constexpr TypicalProfile kTypicalProfiles[] = {
    {"Escherichia coli", "++---- -+00+- --++0+"},
    {"Shigella sonnei", "-+---- ---+-- -----+"},
    {"Salmonella enterica, most serovars", "-+-++- -+0++- --+--+"},
    {"Salmonella enterica ser. Typhi", "-+--+- -+0-+- -----+"},
    {"Citrobacter freundii", "-+-++0 --00+- +-+00+"},
    {"Edwardsiella tarda", "++--+- -+-++- --+---"},
    {"Klebsiella oxytoca", "+-++-+ -+---- ++++++"},
    {"Klebsiella aerogenes", "--++-- -+-++- ++++++"},
    {"Enterobacter cloacae complex", "--++-0 --+++- +0++++"},
    {"Serratia marcescens", "-0++-0 -+-+++ +-0-++"},
    {"Proteus mirabilis", "-+00++ +--+++ +-+---"},
    {"Proteus vulgaris", "++-0++ +---++ +-+-+-"},
    {"Morganella morganii", "++---+ +--++- +-+---"},
    {"Providencia stuartii", "++-+-0 +---+- +---0-"},
    {"Yersinia enterocolitica", "0+---+ ---+-- ----++"},
};

// 0 % and 100 % are stored at 1 % and 99 %, the bounds the probabilistic-matrix literature
// allows for test error, so one aberrant reaction costs a factor of 100, not 1,000.
TEST_F(EnterobacteriaceaeTest, ValuesKeepToOnePercentAndNinetyNinePercent) {
  int at_bounds = 0;
  for (int i = 1; i <= database().species_count; ++i) {
    for (int j = 1; j <= database().test_count; ++j) {
      const float value = database().probabilities.Get(i, j);
      EXPECT_GE(value, 0.10f) << database().SpeciesName(i) << " / " << database().TestName(j);
      EXPECT_LE(value, 9.90f) << database().SpeciesName(i) << " / " << database().TestName(j);
      if (value == 0.10f || value == 9.90f) ++at_bounds;
    }
  }
  EXPECT_EQ(at_bounds, 302 + 137);
}

TEST_F(EnterobacteriaceaeTest, TypicalProfilesRankTheirSpeciesFirst) {
  for (const TypicalProfile& profile : kTypicalProfiles) {
    SCOPED_TRACE(profile.species);
    std::vector<Result> results;
    for (const char* c = profile.results; *c != '\0'; ++c) {
      if (*c != ' ') results.push_back(ParseResult(*c).value());
    }
    ASSERT_EQ(results.size(), 18u);
    context_.group->results.results = results;

    ScoreIsolate(context_);

    const ScoreTable& scores = context_.group->scores;
    ASSERT_GE(scores.candidate_count, 1);
    const int best = static_cast<int>(scores.Row(1).species);
    EXPECT_EQ(database().SpeciesName(best), profile.species);
    EXPECT_GT(scores.Row(1).score, 0.5f);
  }
}

TEST(BundledProgramRunTest, BothEditionsIdentifyTypicalEscherichiaColiFromTheDataFolder) {
  // Notice key, no hardcopy, no instructions, group 1, no list, no evaluation, vertical form,
  // empty strain number, the results on one line, a key at the pause, no further isolate.
  const std::string keys = "xnn1\nnny\n++-----+-++---++-+\n x";
  for (const char* program : {TALVORX2_PROGRAM, TALVORX_PROGRAM}) {
    SCOPED_TRACE(program);
    ScriptedOptions options;
    options.program = program;
    options.folder = std::string(TALVORX_SOURCE_DIR) + "/data";
    const Outcome outcome = RunScripted(keys, options);
    const std::string& transcript = outcome.out;
    EXPECT_EQ(outcome.status, 0) << transcript << outcome.err;
    EXPECT_NE(transcript.find("*WOULD YOU LIKE A LIST OF 42 SPECIES IN DATA BASE*?"),
              std::string::npos)
        << transcript;
    const size_t heading = transcript.find("**COMPUTER DIAGNOSIS**");
    ASSERT_NE(heading, std::string::npos) << transcript;
    // The first candidate line follows the heading line.
    const size_t first_row = transcript.find('\n', heading) + 1;
    EXPECT_EQ(transcript.compare(first_row, 16, "Escherichia coli"), 0)
        << transcript.substr(heading);
    EXPECT_NE(transcript.find("PERFORMED ON "), std::string::npos) << transcript;
  }
}

}  // namespace
}  // namespace talvorx
