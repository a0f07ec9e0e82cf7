#include "db/database_file.h"

#include <fstream>
#include <system_error>
#include <utility>

#include "db/replacement_record.h"

namespace talvorx {

namespace {

// Tells a missing name from a missing folder on the way to it.
FaultKind MissingKind(const std::filesystem::path& path) {
  const std::filesystem::path folder = path.parent_path();
  if (folder.empty()) return FaultKind::kNameNotFound;
  std::error_code error;
  return std::filesystem::is_directory(folder, error) ? FaultKind::kNameNotFound
                                                      : FaultKind::kPathNotFound;
}

// The contents of a file that cannot be read, for the reason kind.
FileContents Failed(const std::filesystem::path& path, FaultKind kind, std::string message = "") {
  FileContents contents;
  contents.fault = Fault{path.string(), 0, 0, kind, std::move(message)};
  return contents;
}

}  // namespace

FileContents ReadDatabaseFile(const std::filesystem::path& path) {
  return ReadDatabaseFileUpTo(path, kMaximumFileBytes);
}

FileContents ReadDatabaseFileUpTo(const std::filesystem::path& path, std::uintmax_t largest_bytes) {
  FileContents contents;
  const std::string& name = path.native();
  if (name.empty() || name.find('\0') != std::string::npos) {
    return Failed(path, FaultKind::kInvalidName);
  }
  const std::filesystem::path folder = FolderOf(path);
  if (ReadReplacementRecord(folder).Names(path.filename().string())) {
    return Failed(path, FaultKind::kHalfReplaced, HalfReplacedAdvice(folder));
  }
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (status.type() == std::filesystem::file_type::not_found) {
    return Failed(path, MissingKind(path));
  }
  if (error) {
    return Failed(path, FaultKind::kUnreadable);
  }
  if (status.type() != std::filesystem::file_type::regular) {
    return Failed(path, FaultKind::kNotAFile);
  }
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (!error && size > largest_bytes) {
    return Failed(path, FaultKind::kTooLarge);
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    return Failed(path, FaultKind::kUnreadable);
  }
  // Read in pieces up to the limit, so that a file that grows while it is read cannot take
  // more memory than a file of the largest accepted size. Room for the size it has now is made
  // at once, so that the text is not moved as it grows.
  if (!error) contents.bytes.reserve(static_cast<size_t>(size));
  char buffer[1 << 16];
  while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
    contents.bytes.append(buffer, static_cast<size_t>(file.gcount()));
    if (contents.bytes.size() > largest_bytes) {
      return Failed(path, FaultKind::kTooLarge);
    }
  }
  if (file.bad()) {
    return Failed(path, FaultKind::kUnreadable);
  }
  return contents;
}

}  // namespace talvorx
