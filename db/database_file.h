// Reading a database file whole into memory, with the reason when it cannot be read: missing,
// a folder or other non-file, unreadable or too large. The file is closed before returning.
#ifndef TALVORX_DB_DATABASE_FILE_H_
#define TALVORX_DB_DATABASE_FILE_H_

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "db/fault.h"

namespace talvorx {

// Database files are small (the largest catalogue file holds 434 x 52 values); a larger file
// is refused rather than read into memory.
constexpr std::uintmax_t kMaximumFileBytes = 64u << 20;
// The files of a database of the user's own outside the dialogue, and import's tables, may be
// as large as the 32-bit counts allow: 2^31 values of up to 8 bytes each.
constexpr std::uintmax_t kLargestOwnFileBytes = std::uintmax_t{16} << 30;

struct FileContents {
  // Why the file could not be read (its message, for kHalfReplaced, what the user can do about
  // it); none when it was.
  std::optional<Fault> fault;
  std::string bytes;  // the whole file when it was read
};

// Reads the regular file at path. Only regular files are opened, so a device or pipe never
// blocks the program. A file that a replacement record of its folder names is not read at all,
// whether it is there or not.
FileContents ReadDatabaseFile(const std::filesystem::path& path);
// The same with a limit of largest_bytes instead of kMaximumFileBytes.
FileContents ReadDatabaseFileUpTo(const std::filesystem::path& path, std::uintmax_t largest_bytes);

}  // namespace talvorx

#endif  // TALVORX_DB_DATABASE_FILE_H_
