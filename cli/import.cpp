/*
 * Turns a table file into a database's three files and then checks what was written. ImportTable
 * first gathers the table's faults, then the reasons not to touch the target files, and prints
 * each list whole; only when both are empty do the texts go to ReplaceFiles. The files are then
 * read back from disk and handed to WriteCheckReport, whose result is the exit status. Throughout,
 * index 0, 1 and 2 mean the organism, test and probability file.
 */
#include "cli/import.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/check.h"
#include "db/catalogue.h"
#include "db/database_file.h"
#include "db/file_lookup.h"
#include "run/run_end.h"
#include "table/database_files.h"
#include "table/database_table.h"
#include "table/file_replacement.h"
#include "table/shared_files.h"

namespace talvorx {

namespace {

namespace fs = std::filesystem;

// One of the three files to write: where, and the file of that name (in any letter case) that
// is there already.
struct Target {
  fs::path folder;
  std::string name;
  std::optional<fs::path> existing;

  // The path the file is written to: the one there already, so that no second file of the same
  // name in other letters is made.
  fs::path Path() const { return existing ? *existing : Shown(name); }
  // The path as messages show it, without a "./" in front.
  fs::path Shown(const std::string& file) const {
    return folder == "." ? fs::path(file) : folder / file;
  }
  // Shows the name of a file already there in its own letter case, not in that of the name asked
  // for.
  std::string Text() const {
    return (existing ? Shown(existing->filename().string()) : Shown(name)).string();
  }
};

// For row 0 the names come from the prefix: "out/my" gives out/myORG.dat, out/myTES.dat and
// out/myDAT.dat. Otherwise the catalogue gives the names and the command line the folder.
std::array<Target, 3> Targets(const CommandLine& command_line) {
  std::array<Target, 3> targets;
  const char* const kSuffixes[3] = {"ORG.dat", "TES.dat", "DAT.dat"};
  for (int k = 0; k < 3; ++k) {
    Target& target = targets[k];
    if (command_line.row == 0) {
      const fs::path path(command_line.out_prefix + kSuffixes[k]);
      // A bare prefix such as "my" has no parent path; "." stands in for it, as an empty path is
      // no directory and the search for existing files below would be skipped.
      target.folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
      target.name = path.filename().string();
    } else {
      const CatalogueEntry& entry = CatalogueRow(command_line.row);
      target.folder = command_line.folder;
      target.name = std::string(k == 0   ? entry.organism_file
                                : k == 1 ? entry.test_file
                                         : entry.probability_file);
    }
    // With an error code is_directory does not throw; a folder that is missing or cannot be
    // examined counts as holding no such file.
    std::error_code error;
    if (fs::is_directory(target.folder, error)) {
      if (auto found = FindInFolder(target.folder, target.name)) {
        target.existing = target.folder / found->filename();
      }
    }
  }
  return targets;
}

// {3} gives "row 3" and {3, 5, 8} gives "rows 3, 5 and 8". The caller passes no empty list.
std::string RowList(const std::vector<int>& rows) {
  std::string list = rows.size() == 1 ? "row " : "rows ";
  for (size_t k = 0; k < rows.size(); ++k) {
    if (k > 0) list += k + 1 == rows.size() ? " and " : ", ";
    list += std::to_string(rows[k]);
  }
  return list;
}

// "42 species and 18 tests".
std::string Counts(size_t species, size_t tests) {
  return std::to_string(species) + " species and " + std::to_string(tests) +
         (tests == 1 ? " test" : " tests");
}

ImportRules Rules(const CommandLine& command_line) {
  ImportRules rules;
  for (const auto& [symbol, hundredths] : command_line.codes) rules.codes.Set(symbol, hundredths);
  rules.bound = command_line.bound;
  rules.missing = command_line.missing;
  return rules;
}

}  // namespace

int ImportTable(Edition edition, const CommandLine& command_line, std::FILE* out, std::FILE* err) {
  const char* program = ProgramName(edition);
  const FileContents contents = ReadDatabaseFile(command_line.table);
  if (contents.status != FileStatus::kRead) {
    std::fprintf(err, "%s: %s: %s\n", program, FileStatusText(contents.status),
                 command_line.table.c_str());
    return ToInt(ExitStatus::kDatabaseFile);
  }
  TableImport import = ReadDatabaseTable(contents.bytes, Rules(command_line));
  const DatabaseTable& table = import.table;
  if (command_line.row != 0) {
    const CatalogueEntry& entry = CatalogueRow(command_line.row);
    const size_t species = table.species_names.size();
    const size_t tests = table.test_names.size();
    // A table of the wrong size joins the table's own faults, so the user sees them all in one
    // run.
    if (species != static_cast<size_t>(entry.species_count) ||
        tests != static_cast<size_t>(entry.test_count)) {
      import.faults.push_back({0, 0,
                               Counts(species, tests) + ", where row " +
                                   std::to_string(command_line.row) + " has " +
                                   Counts(entry.species_count, entry.test_count)});
    }
  }
  if (!import.faults.empty()) {
    for (const TableFault& fault : import.faults) {
      std::fprintf(err, "%s\n", TableFaultLine(command_line.table, fault).c_str());
    }
    std::fprintf(err, "%s: %zu %s in %s: nothing written\n", program, import.faults.size(),
                 import.faults.size() == 1 ? "error" : "errors", command_line.table.c_str());
    return ToInt(ExitStatus::kFailure);
  }

  const std::array<std::string, 3> texts = DatabaseFileTexts(table);
  const std::array<Target, 3> targets = Targets(command_line);
  std::vector<std::string> refusals;
  // Only a catalogue row's files are compared with what other rows read; for row 0 the loop does
  // not run.
  for (int k = 0; k < 3 && command_line.row != 0; ++k) {
    if (!targets[k].existing) continue;
    const FileContents existing = ReadDatabaseFile(*targets[k].existing);
    // Without the old bytes there is no telling what other rows would lose, so an unreadable file
    // is a refusal too, which --force does not lift.
    if (existing.status != FileStatus::kRead) {
      refusals.push_back(std::string(FileStatusText(existing.status)) + ": " + targets[k].Text());
      continue;
    }
    const std::vector<int> rows =
        RowsChangedByReplacement(command_line.row, k, existing.bytes, texts[k]);
    if (!rows.empty()) {
      refusals.push_back(targets[k].Text() + " is read by " + RowList(rows) +
                         " too, and the new file would change what " +
                         (rows.size() == 1 ? "it reads" : "they read"));
    }
  }
  // A file that another row would read differently is refused even with --force.
  const bool shared_refused = !refusals.empty();
  for (const Target& target : targets) {
    if (target.existing && !command_line.force && !shared_refused) {
      refusals.push_back(target.Text() + " is there already (--force replaces it)");
    }
  }
  if (!refusals.empty()) {
    for (const std::string& refusal : refusals) {
      std::fprintf(err, "%s: %s: nothing written\n", program, refusal.c_str());
    }
    return ToInt(ExitStatus::kDatabaseFile);
  }

  std::vector<NewFile> files;
  for (int k = 0; k < 3; ++k) files.push_back({targets[k].Path(), texts[k]});
  // All three files go in one call, because new and old files mixed may not fit together. The
  // message relies on ReplaceFiles leaving nothing new in place when it returns a fault.
  if (auto fault = ReplaceFiles(files)) {
    std::fprintf(err, "%s: %s: nothing written\n", program, fault->c_str());
    return ToInt(ExitStatus::kDatabaseFile);
  }

  // The files as they now stand, checked as check checks them.
  CheckInput input;
  input.edition = edition;
  // A row is checked against the catalogue's counts; for row 0 counted_from_names stays true and
  // the counts come from the new name files.
  if (command_line.row != 0) {
    const CatalogueEntry& entry = CatalogueRow(command_line.row);
    input.counted_from_names = false;
    input.species_count = entry.species_count;
    input.test_count = entry.test_count;
  }
  for (int k = 0; k < 3; ++k) {
    input.names[k] = targets[k].Text();
    // Path() still gives the place written to, since existing was settled before the replacement.
    // Reading from disk, not from texts, checks what later commands will find.
    FileContents written = ReadDatabaseFile(targets[k].Path());
    if (written.status != FileStatus::kRead) {
      std::fprintf(err, "%s: %s: %s\n", program, FileStatusText(written.status),
                   input.names[k].c_str());
      return ToInt(ExitStatus::kDatabaseFile);
    }
    input.bytes[k] = std::move(written.bytes);
  }
  std::fprintf(out, "wrote %s, %s, %s\n", input.names[0].c_str(), input.names[1].c_str(),
               input.names[2].c_str());
  // The files stay in place whatever the check finds; its findings show only in the report and the
  // exit status.
  return WriteCheckReport(input, out);
}

}  // namespace talvorx
