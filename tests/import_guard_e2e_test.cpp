// What keeps a database set whole around import, through the real programs: one import a folder
// at a time, a half-replaced file refused by a database of the user's own too, and the status of
// an import whose files were written but whose summary was lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "db/replacement_record.h"
#include "table/folder_lock.h"
#include "tests/child_process.h"
#include "tests/scripted_run.h"
#include "tests/test_folder.h"

namespace talvorx {
namespace {

namespace fs = std::filesystem;

// Runs the real programs as child processes on small database folders and checks exit status,
// standard error and the files left behind. RunIn runs one import or query to its end through the
// scripted runner, while the concurrent test starts its children itself so that they overlap.
// Table supplies inputs that differ by number, which lets a mix of two imports be told from one
// whole set. Each test works in its own TestFolder, so the tests share no files.
Outcome RunIn(const fs::path& folder, const std::vector<std::string>& arguments,
              const std::string& input = "") {
  ScriptedOptions options;
  options.arguments = arguments;
  options.folder = folder.string();
  return RunScripted(input, options);
}

// What a finished child left in the pipe fd.
std::string Drain(int fd) {
  std::string text;
  char bytes[4096];
  // End of file (0) and an error (-1) both end the loop, so count is positive wherever it is cast
  // to size_t.
  for (ssize_t count; (count = read(fd, bytes, sizeof bytes)) > 0;) {
    text.append(bytes, static_cast<size_t>(count));
  }
  return text;
}

// A table of two tests whose species are named after n, so that each table gives other files.
std::string Table(int n) {
  std::string table = "species,Indole,Citrate\n";
  for (int k = 1; k <= 40; ++k) {
    // The remainder plus 1 keeps each value within 1 to 99. For n = 3 and k = 40 the row is
    // "Species 3-40,41,22", since 120 % 99 + 1 is 22.
    table += "Species " + std::to_string(n) + "-" + std::to_string(k) + "," +
             std::to_string(k % 99 + 1) + "," + std::to_string((k * n) % 99 + 1) + "\n";
  }
  return table;
}

TEST(ImportGuard, ConcurrentImportsToOnePrefixLeaveOneWholeSet) {
  TestFolder folder;
  constexpr int kImports = 10;
  for (int n = 0; n < kImports; ++n) folder.Write("t" + std::to_string(n) + ".csv", Table(n));
  // The files each table gives, written alone.
  std::vector<std::string> sets;
  for (int n = 0; n < kImports; ++n) {
    // A fresh folder for each table, so that no reference set is touched by another import.
    TestFolder alone;
    const std::string table = folder.File("t" + std::to_string(n) + ".csv");
    EXPECT_EQ(RunIn(alone.path(), {"import", table, "--out", "LAB"}).status, 0);
    // The three files are joined in the same order as in the rounds below; otherwise no set could
    // match.
    sets.push_back(FileBytes(alone.path() / "LABORG.dat") + FileBytes(alone.path() / "LABTES.dat") +
                   FileBytes(alone.path() / "LABDAT.dat"));
  }
  // The folder is kept between rounds, so later imports also meet a LAB set that is already there.
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::vector<ChildProcess> imports(kImports);
    // All children are started before the first is waited for, which lets their imports overlap.
    for (int n = 0; n < kImports; ++n) {
      ChildOptions options;
      options.argv = {TALVORX2_PROGRAM, "import", "t" + std::to_string(n) + ".csv",
                      "--out",          "LAB",    "--force"};
      options.folder = folder.path().string();
      ASSERT_TRUE(imports[n].Start(options));
    }
    int written = 0;
    for (int n = 0; n < kImports; ++n) {
      // The child is asked for again every 5 ms: poll without descriptors only sleeps.
      int status = -1;
      while (!imports[n].Reap(&status, nullptr, nullptr)) poll(nullptr, 0, 5);
      const std::string errors = Drain(imports[n].errors());
      if (status == 0) {
        ++written;
      } else {
        EXPECT_EQ(status, 2);
        EXPECT_NE(errors.find("another import is writing into " + folder.path().string() +
                              ": nothing written"),
                  std::string::npos)
            << errors;
      }
    }
    // More than one may succeed, as an import that starts after another has finished finds the
    // folder free.
    EXPECT_GE(written, 1);
    const std::string now = FileBytes(folder.path() / "LABORG.dat") +
                            FileBytes(folder.path() / "LABTES.dat") +
                            FileBytes(folder.path() / "LABDAT.dat");
    // Which import came last is left open. Species names from table 3 beside values from table 4
    // would equal no entry of sets.
    EXPECT_NE(std::find(sets.begin(), sets.end(), now), sets.end()) << now;
    std::vector<std::string> names = FolderNames(folder.path());
    // The input tables are taken out, so any further file an import left behind makes the
    // comparison fail.
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const std::string& name) { return name.ends_with(".csv"); }),
                names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"LABDAT.dat", "LABORG.dat", "LABTES.dat"}));
  }
}

TEST(ImportGuard, AFolderAnotherImportHoldsIsRefusedAtOnce) {
  TestFolder folder;
  folder.Write("t.csv", Table(1));
  // The test itself holds the lock until the end of its scope, so the import meets it without any
  // race.
  const FolderLock held(folder.path());
  ASSERT_EQ(held.state(), FolderLock::State::kHeld);
  const Outcome refused = RunIn(folder.path(), {"import", "t.csv", "--out", "LAB"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.err, "talvorx2: another import is writing into " + folder.path().string() +
                             ": nothing written\n");
  EXPECT_EQ(FolderNames(folder.path()), std::vector<std::string>{"t.csv"});
}

TEST(ImportGuard, AnOwnDatabaseFileBeingReplacedEndsTheDialogue) {
  TestFolder folder;
  folder.Write("LABORG.dat", "Alpha\r\nBeta\r\n");
  folder.Write("LABTES.dat", "Indole\r\n");
  folder.Write("LABDAT.dat", "5\r\n5\r\n");
  ReplacementRecord record;
  // The record alone marks LABTES.dat as half-replaced; no temporary or backup file is created
  // here.
  record.entries.push_back({"LABTES.dat", TemporaryName("LABTES.dat"), BackupName("LABTES.dat")});
  folder.Write(std::string(kReplacementRecordName), ReplacementRecordText(record));
  const std::string message =
      "Half-replaced by an import that did not finish: LABTES.dat (run any "
      "import into " +
      folder.path().string() + " to put the old files back)";
  for (const char* program : {TALVORX2_PROGRAM, TALVORX_PROGRAM}) {
    SCOPED_TRACE(program);
    ScriptedOptions options;
    options.program = program;
    options.folder = folder.path().string();
    // The keys pass the notice, answer two questions with n, choose group 9, then give two file
    // names, each followed by y. The dialogue ends at the second, so no third name is typed.
    const Outcome run = RunScripted("xnn9\nLABORG.dat\nyLABTES.dat\ny", options);
    EXPECT_EQ(run.status, 2);
    // The screen shows it too, wrapped at its 80 columns.
    EXPECT_NE(run.out.find("What is your TEST NAME file? LABTES.dat\n\n" + message.substr(0, 80) +
                           "\n" + message.substr(80) + "\n"),
              std::string::npos)
        << run.out;
    // Wrapping program in std::string compares the text; two char pointers would be compared by
    // address.
    EXPECT_EQ(run.err,
              std::string(program == std::string(TALVORX2_PROGRAM) ? "talvorx2" : "talvorx") +
                  ": " + message + "\n");
  }
  // identify and check with --files refuse it as well.
  for (const char* command : {"identify", "check", "export"}) {
    const Outcome run =
        RunIn(folder.path(), {command, "--files", "LABORG.dat", "LABTES.dat", "LABDAT.dat"});
    EXPECT_EQ(run.status, 2) << command;
    EXPECT_EQ(run.err, "talvorx2: " + message + "\n") << command;
  }
}

TEST(ImportGuard, ASummaryThatCannotBeWrittenIsStatusFiveWithTheFilesWritten) {
  TestFolder folder;
  folder.Write("t.csv", Table(1));
  ScriptedOptions options;
  options.program = "/bin/sh";
  // Writes to /dev/full fail as on a full disk. Only standard output goes there, so the message
  // still arrives in run.err, and exec makes the shell's status the program's own.
  options.arguments = {
      "-c", std::string("exec ") + TALVORX2_PROGRAM + " import t.csv --out LAB > /dev/full"};
  options.folder = folder.path().string();
  const Outcome run = RunScripted("", options);
  EXPECT_EQ(run.status, 5);
  EXPECT_EQ(run.err, "talvorx2: the files were written; the summary could not be\n");
  EXPECT_EQ(FolderNames(folder.path()),
            (std::vector<std::string>{"LABDAT.dat", "LABORG.dat", "LABTES.dat", "t.csv"}));
}

TEST(ImportGuard, ATablesNameReachesTheTerminalWithoutItsControlCharacters) {
  TestFolder folder;
  // The escape sequence would make a terminal conceal the text after it. Only the ESC byte is
  // expected to become "?"; the printable "[8m" stays.
  const std::string name = "t\x1B[8m.csv";
  // One that cannot be read, and one whose faults are listed under its name.
  const Outcome missing = RunIn(folder.path(), {"import", name, "--out", "LAB"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err, "talvorx2: File not found: t?[8m.csv\n");
  // The value x is not a number, so the table is read but has one fault: status 1, against 2 for
  // the missing file.
  folder.Write(name, "species,Indole\nAlpha,x\n");
  const Outcome faulty = RunIn(folder.path(), {"import", name, "--out", "LAB"});
  EXPECT_EQ(faulty.status, 1);
  EXPECT_EQ(faulty.err.find('\x1B'), std::string::npos) << faulty.err;
  EXPECT_NE(faulty.err.find("1 error in t?[8m.csv: nothing written"), std::string::npos)
      << faulty.err;
}

}  // namespace
}  // namespace talvorx
