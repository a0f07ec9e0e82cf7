// ReplaceFiles writes a set of files so that none is ever seen half-written: each is written
// under a temporary name in its own folder and then renamed into place; when a rename fails, the
// files renamed before it are put back as they were, so the set is written whole or not at all.
#ifndef TALVORX_TABLE_FILE_REPLACEMENT_H_
#define TALVORX_TABLE_FILE_REPLACEMENT_H_

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace talvorx {

struct NewFile {
  std::filesystem::path path;
  std::string bytes;
};

// The step that moves a written file into place; the tests give one that fails.
using RenameFunction = int (*)(const char* from, const char* to);

// Writes every file, replacing one that is there. Returns the fault, "cannot write PATH (reason)",
// when a file could not be written; nothing of the set is left changed then.
std::optional<std::string> ReplaceFiles(const std::vector<NewFile>& files,
                                        RenameFunction rename = &std::rename);

}  // namespace talvorx

#endif  // TALVORX_TABLE_FILE_REPLACEMENT_H_
