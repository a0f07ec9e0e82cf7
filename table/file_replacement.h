// ReplaceFiles writes a set of files that readers must never see mixed, old with new: a record in
// the folder names the files before the first of them changes and goes only once the last is in
// place, so a replacement cut off anywhere is put back from the record by the next one.
#ifndef TALVORX_TABLE_FILE_REPLACEMENT_H_
#define TALVORX_TABLE_FILE_REPLACEMENT_H_

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace talvorx {

struct NewFile {
  std::filesystem::path path;
  std::string bytes;
};

// The steps of a replacement, in the order they are taken.
enum class ReplacementStep {
  kRecordWritten,   // the record names the files; readers refuse them from here on
  kNewFileWritten,  // a file's new contents are under their temporary name
  kOldFileKept,     // a file that was there is under its backup name
  kNewFileInPlace,  // a file's new contents are under its own name
  kRecordRemoved,   // the new set is whole; readers take it
  kOldFileRemoved,  // a backup is gone
};

// The step that moves a written file into place; the tests give one that fails.
using RenameFunction = int (*)(const char* from, const char* to);

struct ReplacementHooks {
  RenameFunction rename = &std::rename;
  // Called after each step, with the index of the file it was about (0 for the record's steps).
  // The tests stop the replacement there.
  std::function<void(ReplacementStep, size_t file)> after_step;
};

// Writes every file, replacing one that is there. The files share one folder, which the caller
// holds (FolderLock) and has rolled back (RollBackReplacement). Returns the fault, "cannot write
// PATH (reason)", when a file could not be written; the old set is put back then.
std::optional<std::string> ReplaceFiles(const std::vector<NewFile>& files,
                                        const ReplacementHooks& hooks = {});

// What putting back an unfinished replacement did.
struct RollBack {
  bool done = false;  // there was a record, and the old files are back
  std::optional<std::string> fault;
};

// Puts back the old files of a replacement in folder that did not finish, as its record names
// them, and removes the record; nothing when there is none.
RollBack RollBackReplacement(const std::filesystem::path& folder);

// Removes what a replacement of these files that was cut off before its record was written, or
// after it was removed, leaves in folder: their temporary and backup files (LeftoverNames, those
// of earlier versions included) and a record's draft.
void RemoveLeftovers(const std::filesystem::path& folder, const std::vector<std::string>& names);

}  // namespace talvorx

#endif  // TALVORX_TABLE_FILE_REPLACEMENT_H_
