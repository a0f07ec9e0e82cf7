// A database of 1,000 species x 200 tests, far beyond the 32,767 values the dialogue loads,
// through the real programs: import, check, identify, export and import again, evaluate and the
// page take it; the dialogue still refuses it; a database beyond 32-bit counts is refused.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/http_test_client.h"
#include "tests/scripted_run.h"
#include "tests/served_program.h"
#include "tests/test_folder.h"

namespace talvorx {
namespace {

using json = nlohmann::json;

constexpr int kSpecies = 1000;
constexpr int kTests = 200;

// Zero-padded to width digits.
std::string Padded(int number, size_t width) {
  std::string digits = std::to_string(number);
  digits.insert(0, width - digits.size(), '0');
  return digits;
}

std::string SpeciesName(int species) { return std::string("Species ").append(Padded(species, 4)); }

// "t001" to "t200": their first four characters tell them apart in the vertical form.
std::string TestName(int test) { return std::string("t").append(Padded(test, 3)); }

// A bit of species i and test j that looks random: two species differ on about half the tests.
bool Positive(int species, int test) {
  uint32_t x = static_cast<uint32_t>(species) * 2654435761u ^ static_cast<uint32_t>(test) * 40503u;
  x ^= x >> 13;
  x *= 0x5bd1e995u;
  x ^= x >> 15;
  return (x & 1u) != 0;
}

// The cell of species i and test j: mostly the codes + and -, now and then a percentage with
// decimals or d (50 %, which the typical isolate leaves not done).
std::string Cell(int species, int test) {
  const bool positive = Positive(species, test);
  if ((species * 31 + test) % 23 == 0) return "d";
  if ((species * 31 + test) % 17 == 0) return positive ? "82.5" : "12.25";
  return positive ? "+" : "-";
}

std::string GeneratedTable() {
  std::string table = "species";
  for (int j = 1; j <= kTests; ++j) table.append(",").append(TestName(j));
  table += "\n";
  for (int i = 1; i <= kSpecies; ++i) {
    table += SpeciesName(i);
    for (int j = 1; j <= kTests; ++j) table.append(",").append(Cell(i, j));
    table += "\n";
  }
  return table;
}

// The results of species i's typical isolate: + above 50 %, - below, not done at 50 %.
std::string TypicalResults(int species) {
  std::string results;
  for (int j = 1; j <= kTests; ++j) {
    const std::string cell = Cell(species, j);
    results += cell == "d" ? '0' : (cell == "+" || cell == "82.5") ? '+' : '-';
  }
  return results;
}

Outcome RunProgram(const std::vector<std::string>& arguments, const std::string& folder,
                   const std::string& input = "") {
  ScriptedOptions options;
  options.arguments = arguments;
  options.folder = folder;
  // Generous for the sanitized build; the plain one takes a fraction of a second.
  options.time_limit = std::chrono::seconds(120);
  return RunScripted(input, options);
}

std::string LastLine(const std::string& text) {
  const size_t end = text.size() - (!text.empty() && text.back() == '\n' ? 1 : 0);
  const size_t start = text.rfind('\n', end == 0 ? 0 : end - 1);
  return text.substr(start == std::string::npos ? 0 : start + 1,
                     end - (start == std::string::npos ? 0 : start + 1));
}

const std::vector<std::string> kFiles = {"--files", "big-ORG.dat", "big-TES.dat", "big-DAT.dat"};

std::vector<std::string> With(std::vector<std::string> arguments,
                              const std::vector<std::string>& more) {
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

class LargeDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.Write("big.csv", GeneratedTable());
    const Outcome imported = RunProgram({"import", "big.csv", "--out", "big-"}, Folder());
    ASSERT_EQ(imported.status, 0) << imported.err << LastLine(imported.out);
  }

  std::string Folder() const { return folder_.path().string(); }

  TestFolder folder_;
};

TEST_F(LargeDatabase, ImportAndCheckTakeItWithANoteOnTheDialogue) {
  const Outcome checked = RunProgram(With({"check"}, kFiles), Folder());
  EXPECT_EQ(checked.status, 0) << checked.err;
  EXPECT_EQ(checked.err, "");
  EXPECT_NE(checked.out.find("big-DAT.dat: note: 1000 species x 200 tests make 200000 values: "
                             "group 9 of the dialogue loads at most 32767\n"),
            std::string::npos);
  EXPECT_EQ(LastLine(checked.out).rfind("1000 species, 200 tests: 0 errors, 0 warnings, ", 0), 0u)
      << LastLine(checked.out);
  EXPECT_EQ(FileBytes(folder_.path() / "big-ORG.dat").substr(0, 28),
            "Species 0001\r\nSpecies 0002\r\n");
}

TEST_F(LargeDatabase, IdentifyFindsTheSpeciesTheTableImpliesOnAnyNumberOfJobs) {
  // Typical isolates, one with three results turned and ten not done.
  std::string perturbed = TypicalResults(500);
  for (const size_t k : {3u, 50u, 120u}) perturbed[k] = perturbed[k] == '+' ? '-' : '+';
  for (size_t k = 150; k < 160; ++k) perturbed[k] = '0';
  const std::string isolates = "S1," + TypicalResults(1) + "\nS17," + TypicalResults(17) +
                               "\nS500," + perturbed + "\nS1000," + TypicalResults(1000) + "\n";
  const Outcome one =
      RunProgram(With({"identify", "--format", "csv", "--jobs", "1"}, kFiles), Folder(), isolates);
  ASSERT_EQ(one.status, 0) << one.err;
  for (const std::string expected : {"\r\nS1,1,Species 0001,", "\r\nS17,1,Species 0017,",
                                     "\r\nS500,1,Species 0500,", "\r\nS1000,1,Species 1000,"}) {
    EXPECT_NE(one.out.find(expected), std::string::npos) << expected << "\n" << one.out;
  }
  const Outcome three =
      RunProgram(With({"identify", "--format", "csv", "--jobs", "3"}, kFiles), Folder(), isolates);
  EXPECT_EQ(three.status, 0) << three.err;
  EXPECT_EQ(three.out, one.out);
  // The report, as the dialogue would show it, names the best match too.
  const Outcome report =
      RunProgram(With({"identify"}, kFiles), Folder(), "S17," + TypicalResults(17));
  EXPECT_EQ(report.status, 0) << report.err;
  EXPECT_NE(report.out.find("Species 0017"), std::string::npos);
}

TEST_F(LargeDatabase, ExportsATableThatImportsToTheSameFiles) {
  const Outcome exported = RunProgram(With({"export"}, kFiles), Folder());
  ASSERT_EQ(exported.status, 0) << exported.err;
  folder_.Write("again.csv", exported.out);
  const Outcome again = RunProgram({"import", "again.csv", "--out", "again-"}, Folder());
  ASSERT_EQ(again.status, 0) << again.err;
  for (const char* kind : {"ORG", "TES", "DAT"}) {
    const std::string first = FileBytes(folder_.path() / ("big-" + std::string(kind) + ".dat"));
    EXPECT_FALSE(first.empty()) << kind;
    EXPECT_EQ(FileBytes(folder_.path() / ("again-" + std::string(kind) + ".dat")), first) << kind;
  }
}

TEST_F(LargeDatabase, EvaluateTakesIt) {
  const Outcome evaluated = RunProgram(
      With({"evaluate", "--samples", "1", "--jobs", "2", "--format", "json"}, kFiles), Folder());
  ASSERT_EQ(evaluated.status, 0) << evaluated.err;
  const json report = json::parse(evaluated.out);
  const std::string text = report.dump();
  EXPECT_NE(text.find("\"Species 1000\""), std::string::npos);
  EXPECT_NE(text.find("\"t200\""), std::string::npos);
}

TEST_F(LargeDatabase, ThePageServesItAndIdentifiesAgainstIt) {
  ServedProgram server;
  ASSERT_TRUE(server.Start(TALVORX2_PROGRAM, kFiles, Folder())) << server.errors();
  const std::optional<HttpReply> listed =
      Exchange(server.port(), HttpRequest("GET", "/api/databases", server.host()));
  ASSERT_TRUE(listed.has_value());
  const json databases = json::parse(listed->body)["databases"];
  ASSERT_EQ(databases.size(), 1u);
  EXPECT_EQ(databases[0]["species_count"], kSpecies);
  EXPECT_EQ(databases[0]["test_count"], kTests);
  const json request = {
      {"database", "files-1"}, {"strain", "S17"}, {"results", TypicalResults(17)}};
  const std::optional<HttpReply> identified =
      Exchange(server.port(), HttpRequest("POST", "/api/identify", server.host(), request.dump()));
  ASSERT_TRUE(identified.has_value());
  EXPECT_EQ(identified->status, 200) << identified->body;
  EXPECT_EQ(json::parse(identified->body)["candidates"][0]["species"], "Species 0017");
}

// Group 9 still counts in 16 bits: the names are counted, the values are beyond its reach.
TEST_F(LargeDatabase, TheDialogueStillRefusesIt) {
  const Outcome run = RunProgram({}, Folder(), "xnn9\nbig-ORG.dat\nybig-TES.dat\nybig-DAT.dat\nn");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find(" 1000  MICROORGANISM NAMES"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(" 200  TEST NAMES FOUND"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("DATA ARE COMPLETE"), std::string::npos);
  EXPECT_EQ(LastLine(run.out), "WANT TO TRY ANOTHER FILE NAME?");
}

// 2^16 species x 2^15 tests are 2^31 values, one more than 32-bit counts hold: the names tell,
// before any value is read.
TEST(BeyondThirtyTwoBits, IsAClearRefusalEverywhere) {
  TestFolder folder;
  std::string organisms;
  for (int k = 1; k <= 65536; ++k) organisms.append("S").append(std::to_string(k)).append("\r\n");
  std::string tests;
  for (int k = 0; k < 32768; ++k) {
    tests.append("T").append(std::to_string(100000 + k)).append("\r\n");
  }
  folder.Write("org", organisms);
  folder.Write("tes", tests);
  folder.Write("dat", "5\r\n");
  const std::string message = "dat: 65536 species x 32768 tests need more than 2147483647 values";
  const std::vector<std::string> files = {"--files", "org", "tes", "dat"};
  for (const char* command : {"identify", "export", "evaluate"}) {
    const Outcome run = RunProgram(With({command}, files), folder.path().string(), "");
    EXPECT_EQ(run.status, 2) << command;
    EXPECT_EQ(run.err, "talvorx2: " + message + "\n") << command;
  }
  const Outcome checked = RunProgram(With({"check"}, files), folder.path().string());
  EXPECT_EQ(checked.status, 1);
  EXPECT_NE(checked.out.find("dat: error: " + message.substr(5) + "\n"), std::string::npos)
      << LastLine(checked.out);
}

}  // namespace
}  // namespace talvorx
