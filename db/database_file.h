// Reading a database file whole into memory, with the reason when it cannot be read: missing,
// a folder or other non-file, unreadable or too large. The file is closed before returning.
#ifndef TALVORX_DB_DATABASE_FILE_H_
#define TALVORX_DB_DATABASE_FILE_H_

#include <cstdint>
#include <filesystem>
#include <string>

namespace talvorx {

enum class FileStatus {
  kRead,
  kNameNotFound,  // the folder exists, the file does not
  kPathNotFound,  // a folder on the way does not exist
  kInvalidName,   // empty, or holds a NUL character
  kNotAFile,      // a folder, device, pipe or the like
  kUnreadable,    // exists but could not be opened or read
  kTooLarge,      // larger than kMaximumFileBytes
  // An import into the file's folder stopped part-way while it replaced the file: the set the
  // file belongs to may be half old and half new.
  kHalfReplaced,
};

// Database files are small (the largest catalogue file holds 434 x 52 values); a larger file
// is refused rather than read into memory.
constexpr std::uintmax_t kMaximumFileBytes = 64u << 20;

struct FileContents {
  FileStatus status = FileStatus::kUnreadable;
  std::string bytes;  // the whole file when status is kRead
  // kHalfReplaced: what the user can do about it (see HalfReplacedAdvice).
  std::string advice;
};

// Reads the regular file at path. Only regular files are opened, so a device or pipe never
// blocks the program. A file that a replacement record of its folder names is not read at all,
// whether it is there or not.
FileContents ReadDatabaseFile(const std::filesystem::path& path);

// Words that say why a file could not be read: "File not found" for the three kinds of missing
// name, "Not a file", "File cannot be read", "File too large", "Half-replaced by an import that
// did not finish".
const char* FileStatusText(FileStatus status);

}  // namespace talvorx

#endif  // TALVORX_DB_DATABASE_FILE_H_
