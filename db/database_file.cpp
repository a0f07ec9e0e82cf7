#include "db/database_file.h"

#include <fstream>
#include <system_error>

#include "db/replacement_record.h"

namespace talvorx {

namespace {

// Tells a missing name from a missing folder on the way to it.
FileStatus MissingStatus(const std::filesystem::path& path) {
  const std::filesystem::path folder = path.parent_path();
  if (folder.empty()) return FileStatus::kNameNotFound;
  std::error_code error;
  return std::filesystem::is_directory(folder, error) ? FileStatus::kNameNotFound
                                                      : FileStatus::kPathNotFound;
}

}  // namespace

FileContents ReadDatabaseFile(const std::filesystem::path& path) {
  FileContents contents;
  const std::string& name = path.native();
  if (name.empty() || name.find('\0') != std::string::npos) {
    contents.status = FileStatus::kInvalidName;
    return contents;
  }
  const std::filesystem::path folder = FolderOf(path);
  if (ReadReplacementRecord(folder).Names(path.filename().string())) {
    contents.status = FileStatus::kHalfReplaced;
    contents.advice = HalfReplacedAdvice(folder);
    return contents;
  }
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (status.type() == std::filesystem::file_type::not_found) {
    contents.status = MissingStatus(path);
    return contents;
  }
  if (error) {
    contents.status = FileStatus::kUnreadable;
    return contents;
  }
  if (status.type() != std::filesystem::file_type::regular) {
    contents.status = FileStatus::kNotAFile;
    return contents;
  }
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (!error && size > kMaximumFileBytes) {
    contents.status = FileStatus::kTooLarge;
    return contents;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    contents.status = FileStatus::kUnreadable;
    return contents;
  }
  // Read in pieces up to the limit, so that a file that grows while it is read cannot take
  // more memory than a file of the largest accepted size. Room for the size it has now is made
  // at once, so that the text is not moved as it grows.
  if (!error) contents.bytes.reserve(static_cast<size_t>(size));
  char buffer[1 << 16];
  while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
    contents.bytes.append(buffer, static_cast<size_t>(file.gcount()));
    if (contents.bytes.size() > kMaximumFileBytes) {
      contents.status = FileStatus::kTooLarge;
      contents.bytes.clear();
      return contents;
    }
  }
  if (file.bad()) {
    contents.status = FileStatus::kUnreadable;
    contents.bytes.clear();
    return contents;
  }
  contents.status = FileStatus::kRead;
  return contents;
}

const char* FileStatusText(FileStatus status) {
  switch (status) {
    case FileStatus::kRead:
      return "File read";
    case FileStatus::kNameNotFound:
    case FileStatus::kPathNotFound:
    case FileStatus::kInvalidName:
      return "File not found";
    case FileStatus::kNotAFile:
      return "Not a file";
    case FileStatus::kUnreadable:
      return "File cannot be read";
    case FileStatus::kTooLarge:
      return "File too large";
    case FileStatus::kHalfReplaced:
      return "Half-replaced by an import that did not finish";
  }
  return "File cannot be read";
}

}  // namespace talvorx
