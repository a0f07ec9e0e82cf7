// evaluate as a user runs it: the self-test's counts are what identify calls the same isolates,
// drawn here from the generator as the manual describes the draws, and they do not depend on
// --jobs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "source/database_source.h"
#include "tests/scripted_run.h"
#include "tests/test_folder.h"
#include "text/utf8.h"

namespace talvorx {
namespace {

// Each test starts the program through RunProgram and judges it by exit status, standard output
// and standard error. The first test builds its expectation independently: it redraws the isolates
// with a generator of its own, has identify call them, tallies the verdicts by species and looks
// for those counts in evaluate's csv. The others compare runs with different job counts, measure
// line widths and ask for files that do not exist.
const std::filesystem::path kSource = TALVORX_SOURCE_DIR;

// The flag comes first, so the three paths stand at indexes 1 to 3, in the order organisms, tests,
// probabilities.
std::vector<std::string> Row1Files() {
  return {"--files", (kSource / "data/CLNORG.dat").string(), (kSource / "data/CLNTES.dat").string(),
          (kSource / "data/CLNDAT.dat").string()};
}

Outcome RunProgram(std::vector<std::string> arguments) {
  ScriptedOptions options;
  options.arguments = std::move(arguments);
  return RunScripted("", options);
}

// The csv lines of one section of evaluate's csv, without the section's name.
std::vector<std::string> SectionRows(const std::string& csv, const std::string& section) {
  std::vector<std::string> rows;
  std::istringstream lines(csv);
  for (std::string line; std::getline(lines, line);) {
    // The comma belongs to the match: a section whose name merely begins with the wanted one, as
    // self_test_species does with self_test, is not taken for it.
    if (line.starts_with(section + ",")) rows.push_back(line.substr(section.size() + 1));
  }
  return rows;
}

// The cells of a csv line, quotes taken off.
std::vector<std::string> CsvCells(const std::string& line) {
  // One empty cell to start with, so back() is valid from the first character on; an empty line
  // gives a single empty cell.
  std::vector<std::string> cells(1);
  bool quoted = false;
  for (size_t k = 0; k < line.size(); ++k) {
    const char c = line[k];
    if (c == '"') {
      // Inside quotes a doubled quote stands for one: "a ""b"", c",1 gives the cells a "b", c and
      // 1.
      if (quoted && k + 1 < line.size() && line[k + 1] == '"') {
        cells.back() += '"';
        ++k;
      } else {
        quoted = !quoted;
      }
    } else if (c == ',' && !quoted) {
      cells.emplace_back();
    } else {
      cells.back() += c;
    }
  }
  return cells;
}

TEST(EvaluateEndToEnd, TheSelfTestCountsWhatIdentifyCallsTheSameIsolates) {
  constexpr int kSamples = 30;
  constexpr uint64_t kSeed = 5;
  OpenedDatabase opened;
  DatabaseChoice choice;
  const std::vector<std::string> files = Row1Files();
  // The + 1 steps over the --files flag.
  for (int f = 0; f < 3; ++f)
    choice.files[static_cast<size_t>(f)] = files[static_cast<size_t>(f) + 1];
  ASSERT_FALSE(OpenDatabase(choice, Edition::kTalvorx2, false, &opened).has_value());
  const GroupDatabase& database = opened.database;
  // The draws as the manual gives them: species, isolate, test; "+" when u < p.
  std::mt19937_64 generator(kSeed);
  TestFolder folder;
  const std::filesystem::path isolates = folder.path() / "drawn.isolates";
  {
    // The block ends the stream's life, which flushes and closes the file before identify reads
    // it.
    std::ofstream out(isolates);
    // The nesting fixes which draw goes to which test. Each test takes exactly one draw, even
    // where p is clamped; skipping one would shift all the later isolates.
    for (int i = 1; i <= database.species_count; ++i) {
      for (int n = 0; n < kSamples; ++n) {
        // The species number serves as the strain's name, so that identify's first column leads
        // back to the species drawn from.
        out << i << ',';
        for (int j = 1; j <= database.test_count; ++j) {
          // The top 53 bits (64 - 11) fill a double's precision exactly, which gives u from 0 up
          // to but not including 1.
          const double u = double(generator() >> 11) * 0x1p-53;
          // File values run on a scale of 10: 9.5 becomes 0.95, while 9.995 would be 0.9995 and is
          // held at 0.999.
          const double p =
              std::clamp(double(database.probabilities.Get(i, j)) / 10.0, 0.001, 0.999);
          out << (u < p ? '+' : '-');
        }
        out << '\n';
      }
    }
  }
  std::vector<std::string> identify = {"identify"};
  for (const std::string& file : files) identify.push_back(file);
  identify.insert(identify.end(), {"--format", "csv", isolates.string()});
  const Outcome identified = RunProgram(identify);
  ASSERT_EQ(identified.status, 0) << identified.err;
  // Rank 1 of each strain (the species it was drawn from): the verdict and whether it is itself.
  std::map<int, std::map<std::string, int>> counts;
  std::istringstream lines(identified.out);
  std::string line;
  // Drops the heading line, whose first cell is no number for stoi.
  std::getline(lines, line);
  for (; std::getline(lines, line);) {
    // Cuts a carriage return; where there is none, find gives npos and the whole line stays.
    const std::vector<std::string> fields = CsvCells(line.substr(0, line.find('\r')));
    // A strain may have several rows, and lower ranks would count it twice. A row with rank 0 is
    // counted too, but as " other", since itself needs rank 1.
    if (fields[1] != "1" && fields[1] != "0") continue;
    const int species = std::stoi(fields[0]);
    const bool itself = fields[1] == "1" && fields[2] == database.SpeciesName(species);
    ++counts[species][fields[6] + (itself ? "" : " other")];
  }
  std::vector<std::string> evaluate = {"evaluate"};
  for (const std::string& file : files) evaluate.push_back(file);
  // Sample count and seed must equal those of the draws above, or the two sides count different
  // isolates.
  evaluate.insert(evaluate.end(), {"--format", "csv", "--samples", std::to_string(kSamples),
                                   "--seed", std::to_string(kSeed)});
  const Outcome evaluated = RunProgram(evaluate);
  ASSERT_EQ(evaluated.status, 0) << evaluated.err;
  const std::vector<std::string> rows = SectionRows(evaluated.out, "self_test_species");
  ASSERT_EQ(rows.size(), static_cast<size_t>(database.species_count));
  int identified_somewhere = 0;
  for (int i = 1; i <= database.species_count; ++i) {
    // A reference to a map that is not const: a verdict that never came up reads as 0 below.
    std::map<std::string, int>& c = counts[i];
    identified_somewhere += c["identified"];
    const std::string row = rows[static_cast<size_t>(i - 1)];
    // Atypical isolates are one figure in evaluate's row, whichever species ranked first, so both
    // tallies are added.
    const std::string want = std::to_string(c["identified"]) + "," +
                             std::to_string(c["identified other"]) + "," +
                             std::to_string(c["low discrimination"]) + "," +
                             std::to_string(c["low discrimination other"]) + "," +
                             std::to_string(c["atypical"] + c["atypical other"]) + ",";
    // The commas at both ends keep a count from matching part of a longer number, as 7 would in
    // 27.
    EXPECT_NE(row.find("," + want), std::string::npos) << row << " against " << want;
  }
  // Rows of zeros could agree without proving anything; some isolate must really have been
  // identified.
  EXPECT_GT(identified_somewhere, 0);
}

TEST(EvaluateEndToEnd, TheSameFiguresForAnyNumberOfJobs) {
  std::vector<std::string> arguments = {"evaluate"};
  for (const std::string& file : Row1Files()) arguments.push_back(file);
  arguments.insert(arguments.end(), {"--samples", "120", "--format", "json"});
  const Outcome one = RunProgram(arguments);
  ASSERT_EQ(one.status, 0) << one.err;
  // No --seed was given, so this also pins the default seed at 1.
  EXPECT_NE(one.out.find("\"self_test\":{\"samples\":120,\"seed\":1,"), std::string::npos);
  for (const std::string jobs : {"2", "7"}) {
    // A fresh copy each round, so that only one --jobs is passed.
    std::vector<std::string> with_jobs = arguments;
    with_jobs.insert(with_jobs.end(), {"--jobs", jobs});
    const Outcome many = RunProgram(with_jobs);
    EXPECT_EQ(many.status, 0) << jobs;
    EXPECT_EQ(many.out, one.out) << jobs;
  }
}

TEST(EvaluateEndToEnd, TheTextKeepsToEightyColumns) {
  std::vector<std::string> arguments = {"evaluate"};
  for (const std::string& file : Row1Files()) arguments.push_back(file);
  arguments.insert(arguments.end(), {"--samples", "20"});
  const Outcome run = RunProgram(arguments);
  ASSERT_EQ(run.status, 0) << run.err;
  std::istringstream lines(run.out);
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count) {
    // Characters, not bytes: a name with letters beyond ASCII takes more bytes than columns.
    EXPECT_LE(CharacterCount(line), 80) << line;
  }
  // 18 tests, 13 of the set, 3 pairs, 42 species twice, 10 lowest, and the headings.
  EXPECT_GT(count, 18 + 13 + 3 + 2 * 42 + 10);
}

TEST(EvaluateEndToEnd, ADatabaseThatCannotBeReadIsStatusTwo) {
  const Outcome run = RunProgram({"evaluate", "--files", "no-org.txt", "no-tes.txt", "no-dat.txt"});
  EXPECT_EQ(run.status, 2);
  // Nothing may reach standard output before the failure; the message on standard error has to
  // name the organism file.
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("talvorx2: "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("no-org.txt"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace talvorx
