// An import stopped after each step of replacing a catalogue row's files, in a child that ends
// itself there: every reader then takes the old set whole, the new set whole, or refuses; the
// next import puts the set right, and nothing of the stopped one is left.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/import.h"
#include "cli/options.h"
#include "tests/scripted_run.h"
#include "tests/test_folder.h"

namespace talvorx {
namespace {

namespace fs = std::filesystem;

const fs::path kData = fs::path(TALVORX_SOURCE_DIR) / "data";
constexpr const char* kHalfReplaced = "Half-replaced by an import that did not finish";
// Group 1, no list, no evaluation, vertical entry, an E. coli, no further isolate.
constexpr const char* kSessionKeys = "xnn1\nnnyE1\n++-----+-0+---++0+\nkn";
constexpr const char* kIsolates = "E1,++-----+-0+---++0+\nP1,-++++++--++++-+---\n";

Outcome RunIn(const fs::path& folder, const std::vector<std::string>& arguments,
              const std::string& input = "") {
  ScriptedOptions options;
  options.arguments = arguments;
  options.folder = folder.string();
  return RunScripted(input, options);
}

void CopyRowOne(const fs::path& folder) {
  for (const char* name : {"CLNORG.dat", "CLNTES.dat", "CLNDAT.dat"}) {
    fs::copy_file(kData / name, folder / name);
  }
}

// Row 1's table with its species in the opposite order: the same species and values in other
// files, so that a mixed set of old and new gives each species another one's values.
std::string ReversedRowOne() {
  const Outcome exported = RunIn(kData, {"export", "--row", "1"});
  std::istringstream lines(exported.out);
  std::string heading, line;
  std::getline(lines, heading);
  std::vector<std::string> rows;
  while (std::getline(lines, line)) rows.push_back(line);
  std::reverse(rows.begin(), rows.end());
  std::string table = heading + "\n";
  for (const std::string& row : rows) table += row + "\n";
  return table;
}

// The lines of a reader's output that tell which set it read: not the notes on what a stopped
// import left, nor check's summary that counts them, nor the dialogue's closing time stamp.
std::string SetShown(const std::string& text) {
  std::istringstream lines(text);
  std::string kept, line;
  while (std::getline(lines, line)) {
    const bool leftover = line.find("is left over from an import") != std::string::npos;
    const bool summary = line.find(" errors, ") != std::string::npos &&
                         line.find(" warnings, ") != std::string::npos;
    const bool stamp = line.find("PERFORMED ON") != std::string::npos;
    if (!leftover && !summary && !stamp) kept += line + "\n";
  }
  return kept;
}

// Runs the import of table into folder in a child that ends itself after step number stop.
// Returns the steps taken when the import was not stopped.
int ImportStoppedAfter(const fs::path& folder, const fs::path& table, int stop) {
  const ParsedCommandLine parsed = ParseCommandLine(
      {"import", table.string(), "--row", "1", "--dir", folder.string(), "--force"});
  EXPECT_TRUE(parsed.error.empty()) << parsed.error;
  int steps = 0;
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    ReplacementHooks hooks;
    hooks.after_step = [&](ReplacementStep, size_t) {
      if (steps++ == stop) _exit(0);
    };
    std::FILE* null = std::fopen("/dev/null", "w");
    const int status = ImportTable(Edition::kTalvorx2, parsed.command_line, null, null, hooks);
    _exit(status == 0 ? 100 + steps : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status));
  const int code = WEXITSTATUS(status);
  EXPECT_TRUE(code == 0 || code > 100) << "import failed in the child";
  return code > 100 ? code - 100 : 0;
}

struct Readings {
  Outcome identify, check, exported, catalogue, session;
};

Readings ReadAll(const fs::path& folder) {
  Readings readings;
  readings.identify = RunIn(folder, {"identify", "--row", "1", "--format", "csv"}, kIsolates);
  readings.check = RunIn(folder, {"check", "--row", "1"});
  readings.exported = RunIn(folder, {"export", "--row", "1"});
  readings.catalogue = RunIn(folder, {"catalogue"});
  readings.session = RunIn(folder, {}, kSessionKeys);
  return readings;
}

std::string RowOneState(const std::string& listing) {
  std::istringstream lines(listing);
  std::string line;
  std::getline(lines, line);
  std::getline(lines, line);
  return line.substr(line.find("  18  ") + 6);
}

// A reader's run: the new set whole, as wanted shows it, or a refusal that names the folder and
// the way out.
void ExpectWholeOrRefused(const char* reader, const Outcome& run, const fs::path& folder,
                          const std::string& wanted, bool refused_expected) {
  SCOPED_TRACE(reader);
  if (refused_expected) {
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(kHalfReplaced), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("run any import into " + folder.string()), std::string::npos) << run.err;
    return;
  }
  EXPECT_EQ(SetShown(run.out), SetShown(wanted)) << run.err;
}

TEST(ReplacementSteps, EveryReaderSeesAWholeSetOrRefusesAndTheNextImportMendsIt) {
  struct Case {
    const char* what;
    bool old_set;
    int steps;  // record, 3 written, 3 kept, 3 in place, record gone, 3 backups gone
  };
  const Case cases[] = {{"replacing row 1's files", true, 14}, {"into an empty folder", false, 8}};
  TestFolder tables;
  const fs::path table = tables.Write("reversed.csv", ReversedRowOne());

  // What the old and the new set give, read whole.
  TestFolder old_folder, new_folder;
  CopyRowOne(old_folder.path());
  ASSERT_EQ(RunIn(new_folder.path(), {"import", table.string(), "--row", "1"}).status, 0);
  const Readings old_set = ReadAll(old_folder.path());
  const Readings new_set = ReadAll(new_folder.path());
  ASSERT_EQ(old_set.identify.status, 0);
  ASSERT_EQ(new_set.identify.status, 0);
  ASSERT_NE(old_set.exported.out, new_set.exported.out);
  ASSERT_EQ(old_set.session.status, 0);

  for (const Case& c : cases) {
    for (int stop = 0; stop < c.steps; ++stop) {
      SCOPED_TRACE(std::string(c.what) + ", stopped after step " + std::to_string(stop + 1));
      TestFolder folder;
      if (c.old_set) CopyRowOne(folder.path());
      ASSERT_EQ(ImportStoppedAfter(folder.path(), table, stop), 0);
      // From the record's writing (step 1) to its removal (step 11, or 8 - 3 with no old files).
      const int record_removed = c.old_set ? 10 : 7;
      const bool refused = stop < record_removed;
      const Readings now = ReadAll(folder.path());
      ExpectWholeOrRefused("identify", now.identify, folder.path(), new_set.identify.out, refused);
      ExpectWholeOrRefused("check", now.check, folder.path(), new_set.check.out, refused);
      ExpectWholeOrRefused("export", now.exported, folder.path(), new_set.exported.out, refused);
      ExpectWholeOrRefused("dialogue", now.session, folder.path(), new_set.session.out, refused);
      EXPECT_EQ(now.catalogue.status, 0);
      const std::string state = RowOneState(now.catalogue.out);
      EXPECT_EQ(state.rfind(refused ? "half-replaced " : "installed in " + folder.path().string()),
                0u)
          << state;
      // Backups that outlive the record are named by check, as nothing else reads them.
      if (!refused && c.old_set && stop < c.steps - 1) {
        EXPECT_NE(now.check.out.find(".CLNDAT.dat.old is left over from an import"),
                  std::string::npos)
            << now.check.out;
      }

      const Outcome mended =
          RunIn(folder.path(), {"import", table.string(), "--row", "1", "--force"});
      EXPECT_EQ(mended.status, 0) << mended.err;
      EXPECT_EQ(mended.err.find("put back the old files") != std::string::npos, refused)
          << mended.err;
      EXPECT_EQ(FolderNames(folder.path()),
                (std::vector<std::string>{"CLNDAT.dat", "CLNORG.dat", "CLNTES.dat"}));
      EXPECT_EQ(RunIn(folder.path(), {"export", "--row", "1"}).out, new_set.exported.out);
    }
    // One more step than there are: the import runs to its end.
    TestFolder whole;
    if (c.old_set) CopyRowOne(whole.path());
    EXPECT_EQ(ImportStoppedAfter(whole.path(), table, c.steps), c.steps) << c.what;
  }
}

}  // namespace
}  // namespace talvorx
