#include "cli/check.h"

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "db/catalogue_listing.h"
#include "db/loader.h"
#include "db/replacement_record.h"
#include "run/run_end.h"
#include "text/utf8.h"

namespace talvorx {

namespace {

std::string Counted(int count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// What imports that did not finish left beside the files, a note each, named once.
std::vector<Finding> LeftoverNotes(const DatabaseFiles& files) {
  std::vector<Finding> notes;
  std::set<std::filesystem::path> named;
  for (size_t k = 0; k < files.size(); ++k) {
    if (!files[k].path) continue;
    const std::filesystem::path folder = FolderOf(*files[k].path);
    for (const std::string& name : LeftoverNames(*files[k].path)) {
      const std::filesystem::path leftover =
          folder == "." ? std::filesystem::path(name) : folder / name;
      if (!named.insert(leftover).second) continue;
      Finding note;
      note.severity = Severity::kNote;
      note.file = static_cast<int>(k);
      note.message =
          leftover.string() + " is left over from an import that did not finish; nothing reads it";
      notes.push_back(std::move(note));
    }
  }
  return notes;
}

}  // namespace

int CheckDatabase(Edition edition, const CommandLine& command_line, std::FILE* out,
                  std::FILE* err) {
  CheckInput input;
  const DatabaseFiles files = FilesToCheck(ChosenDatabase(command_line), edition, &input);
  DatabaseTexts texts;
  if (auto fault = ReadDatabaseFiles(files, &texts)) {
    std::fprintf(err, "%s: %s\n", ProgramName(edition),
                 CatalogueFaultText(*fault, command_line.row != 0).c_str());
    return ToInt(ExitStatus::kDatabaseFile);
  }
  input.names = texts.names;
  input.bytes = std::move(texts.bytes);
  return WriteCheckReport(input, out, LeftoverNotes(files));
}

int WriteCheckReport(const CheckInput& input, std::FILE* out,
                     const std::vector<Finding>& extra_notes) {
  std::string line;
  // Each finding is written as it comes, so that a check of many notes holds none of them; a
  // write that fails stops the check.
  const CheckCounts counts = CheckDatabaseFiles(input, [&](const Finding& finding) {
    // Names may hold anything: the terminal sees no control character of theirs.
    line = SafeText(FindingLine(input, finding));
    line += '\n';
    // Written by its length: a NUL in a name must not cut off the rest.
    std::fwrite(line.data(), 1, line.size(), out);
    return !std::ferror(out);
  });
  if (counts.stopped) return ToInt(ExitStatus::kFailure);
  for (const Finding& note : extra_notes) {
    line = SafeText(FindingLine(input, note)) + '\n';
    std::fwrite(line.data(), 1, line.size(), out);
  }
  const int notes = counts.notes + static_cast<int>(extra_notes.size());
  const std::string summary = Counted(counts.species_count, "species", "species") + ", " +
                              Counted(counts.test_count, "test", "tests") + ": " +
                              Counted(counts.errors, "error", "errors") + ", " +
                              Counted(counts.warnings, "warning", "warnings") + ", " +
                              Counted(notes, "note", "notes") + "\n";
  std::fwrite(summary.data(), 1, summary.size(), out);
  return ToInt(counts.errors > 0 ? ExitStatus::kFailure : ExitStatus::kSuccess);
}

}  // namespace talvorx
