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
#include "db/replacement_record.h"
#include "run/run_end.h"
#include "table/database_files.h"
#include "table/database_table.h"
#include "table/file_replacement.h"
#include "table/folder_lock.h"
#include "table/shared_files.h"
#include "text/utf8.h"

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

const char* const kSuffixes[3] = {"ORG.dat", "TES.dat", "DAT.dat"};

// The folder all three files are written to.
fs::path TargetFolder(const CommandLine& command_line) {
  if (command_line.row != 0) return command_line.folder;
  const fs::path path(command_line.out_prefix + kSuffixes[0]);
  return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

std::array<Target, 3> Targets(const CommandLine& command_line) {
  std::array<Target, 3> targets;
  for (int k = 0; k < 3; ++k) {
    Target& target = targets[k];
    target.folder = TargetFolder(command_line);
    if (command_line.row == 0) {
      target.name = fs::path(command_line.out_prefix + kSuffixes[k]).filename().string();
    } else {
      const CatalogueEntry& entry = CatalogueRow(command_line.row);
      target.name = std::string(entry.FileName(kDatabaseFileKinds[k]));
    }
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

// Writes a line of a message or the summary: the paths and names it holds come from the user
// and the table, so the terminal sees no control character of theirs.
void Say(std::FILE* file, const std::string& line) {
  const std::string shown = SafeText(line) + "\n";
  std::fwrite(shown.data(), 1, shown.size(), file);
}

// Takes the folder from other imports and puts back what an import into it left unfinished.
// Returns the exit status of a refusal, or 0 to go on.
int TakeFolder(const char* program, const fs::path& folder, const FolderLock& lock,
               std::FILE* err) {
  if (lock.state() == FolderLock::State::kBusy) {
    Say(err, std::string(program) + ": another import is writing into " + ShownFolder(folder) +
                 ": nothing written");
    return ToInt(ExitStatus::kDatabaseFile);
  }
  // Without the folder there is nothing to put back; writing into it fails later, as it should.
  if (lock.state() != FolderLock::State::kHeld) return 0;
  const RollBack rolled_back = RollBackReplacement(folder);
  if (rolled_back.fault) {
    Say(err, std::string(program) + ": " + *rolled_back.fault + ": nothing written");
    return ToInt(ExitStatus::kDatabaseFile);
  }
  if (rolled_back.done) {
    Say(err, std::string(program) + ": put back the old files of an import into " +
                 ShownFolder(folder) + " that did not finish");
  }
  return 0;
}

// Removes what imports cut off outside a record left of the three files.
void ClearLeftovers(const CommandLine& command_line, const fs::path& folder,
                    const FolderLock& lock) {
  if (lock.state() != FolderLock::State::kHeld) return;
  std::vector<std::string> names;
  for (const Target& target : Targets(command_line)) {
    names.push_back(target.existing ? target.existing->filename().string() : target.name);
  }
  RemoveLeftovers(folder, names);
}

// Reads the table and turns it into a database, its faults and those of its counts for --row
// listed; false when it cannot be read at all (*status says how the import ends).
bool ReadTable(const char* program, const CommandLine& command_line, std::FILE* err,
               TableImport* import, int* status) {
  const FileContents contents = ReadDatabaseFileUpTo(command_line.table, kLargestOwnFileBytes);
  if (contents.fault) {
    Say(err, std::string(program) + ": " + FaultKindText(contents.fault->kind) + ": " +
                 command_line.table);
    *status = ToInt(ExitStatus::kDatabaseFile);
    return false;
  }
  *import = ReadDatabaseTable(contents.bytes, Rules(command_line));
  if (command_line.row == 0) return true;
  const CatalogueEntry& entry = CatalogueRow(command_line.row);
  const size_t species = import->table.species_names.size();
  const size_t tests = import->table.test_names.size();
  if (species != static_cast<size_t>(entry.species_count) ||
      tests != static_cast<size_t>(entry.test_count)) {
    import->faults.push_back(TableFault(0, 0,
                                        Counts(species, tests) + ", where row " +
                                            std::to_string(command_line.row) + " has " +
                                            Counts(entry.species_count, entry.test_count)));
  }
  return true;
}

void ReportTableFaults(const char* program, const CommandLine& command_line,
                       const std::vector<Fault>& faults, std::FILE* err) {
  for (const Fault& fault : faults) {
    Say(err, TableFaultLine(command_line.table, fault));
  }
  Say(err, std::string(program) + ": " + std::to_string(faults.size()) +
               (faults.size() == 1 ? " error" : " errors") + " in " + command_line.table +
               ": nothing written");
}

// Why the files may not be written where they would go: a file another row would read
// differently (refused even with --force), a file there already without --force.
std::vector<std::string> Refusals(const CommandLine& command_line,
                                  const std::array<Target, 3>& targets,
                                  const std::array<std::string, 3>& texts) {
  std::vector<std::string> refusals;
  for (int k = 0; k < 3 && command_line.row != 0; ++k) {
    if (!targets[k].existing) continue;
    const FileContents existing = ReadDatabaseFileUpTo(*targets[k].existing, kLargestOwnFileBytes);
    if (existing.fault) {
      refusals.push_back(std::string(FaultKindText(existing.fault->kind)) + ": " +
                         targets[k].Text());
      continue;
    }
    const std::vector<int> rows =
        RowsChangedByReplacement(command_line.row, kDatabaseFileKinds[k], existing.bytes, texts[k]);
    if (!rows.empty()) {
      refusals.push_back(targets[k].Text() + " is read by " + RowList(rows) +
                         " too, and the new file would change what " +
                         (rows.size() == 1 ? "it reads" : "they read"));
    }
  }
  const bool shared_refused = !refusals.empty();
  for (const Target& target : targets) {
    if (target.existing && !command_line.force && !shared_refused) {
      refusals.push_back(target.Text() + " is there already (--force replaces it)");
    }
  }
  return refusals;
}

// Names the files written and checks them as they now stand, as check does. Returns the
// check's status, or 5 when the summary could not be written.
int WriteSummary(Edition edition, const CommandLine& command_line,
                 const std::array<Target, 3>& targets, std::FILE* out, std::FILE* err) {
  const char* program = ProgramName(edition);
  CheckInput input;
  input.edition = edition;
  if (command_line.row != 0) {
    const CatalogueEntry& entry = CatalogueRow(command_line.row);
    input.counted_from_names = false;
    input.species_count = entry.species_count;
    input.test_count = entry.test_count;
  }
  for (int k = 0; k < 3; ++k) {
    input.names[k] = targets[k].Text();
    FileContents written = ReadDatabaseFileUpTo(targets[k].Path(), kLargestOwnFileBytes);
    if (written.fault) {
      Say(err,
          std::string(program) + ": " + FaultKindText(written.fault->kind) + ": " + input.names[k]);
      return ToInt(ExitStatus::kDatabaseFile);
    }
    input.bytes[k] = std::move(written.bytes);
  }
  Say(out, "wrote " + input.names[0] + ", " + input.names[1] + ", " + input.names[2]);
  const int status = WriteCheckReport(input, out);
  if (std::fflush(out) != 0 || std::ferror(out)) {
    std::fprintf(err, "%s: the files were written; the summary could not be\n", program);
    return ToInt(ExitStatus::kSummaryLost);
  }
  return status;
}

}  // namespace

int ImportTable(Edition edition, const CommandLine& command_line, std::FILE* out, std::FILE* err,
                const ReplacementHooks& hooks) {
  const char* program = ProgramName(edition);
  // Imports into one folder take turns: rows share files, so a folder is the least that two
  // imports can safely share.
  const fs::path folder = TargetFolder(command_line);
  const FolderLock lock(folder);
  if (const int refused = TakeFolder(program, folder, lock, err)) return refused;
  ClearLeftovers(command_line, folder, lock);

  TableImport import;
  int status = 0;
  if (!ReadTable(program, command_line, err, &import, &status)) return status;
  if (!import.faults.empty()) {
    ReportTableFaults(program, command_line, import.faults, err);
    return ToInt(ExitStatus::kFailure);
  }
  const std::array<std::string, 3> texts = DatabaseFileTexts(import.table);
  const std::array<Target, 3> targets = Targets(command_line);
  const std::vector<std::string> refusals = Refusals(command_line, targets, texts);
  if (!refusals.empty()) {
    for (const std::string& refusal : refusals) {
      Say(err, std::string(program) + ": " + refusal + ": nothing written");
    }
    return ToInt(ExitStatus::kDatabaseFile);
  }
  std::vector<NewFile> files;
  for (int k = 0; k < 3; ++k) files.push_back({targets[k].Path(), texts[k]});
  if (auto fault = ReplaceFiles(files, hooks)) {
    Say(err, std::string(program) + ": " + *fault + ": nothing written");
    return ToInt(ExitStatus::kDatabaseFile);
  }
  return WriteSummary(edition, command_line, targets, out, err);
}

}  // namespace talvorx
