#include "table/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace talvorx {

namespace {

namespace fs = std::filesystem;

struct Replacement {
  fs::path target;
  std::string temporary;  // the new contents, until renamed into place
  std::string backup;     // a link to the file replaced, empty when there was none
  bool renamed = false;
};

std::string Fault(const fs::path& path, int error) {
  return "cannot write " + path.string() + " (" + std::strerror(error) + ")";
}

// Writes bytes under a new temporary name beside target; returns the errno of a failure.
int WriteTemporary(const fs::path& target, const std::string& bytes, std::string* temporary) {
  fs::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  std::string file_name = ".";
  file_name += target.filename().string();
  file_name += ".XXXXXX";
  std::string name = (folder / file_name).string();
  const int fd = mkstemp(name.data());
  if (fd < 0) return errno;
  *temporary = name;
  for (size_t written = 0; written < bytes.size();) {
    const ssize_t count = write(fd, bytes.data() + written, bytes.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      const int error = count < 0 ? errno : EIO;
      close(fd);
      return error;
    }
    written += static_cast<size_t>(count);
  }
  // The file is readable as the user's other files are (mkstemp makes it private).
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  if (fsync(fd) != 0 || close(fd) != 0) return errno;
  return 0;
}

void Remove(const std::string& path) {
  if (!path.empty()) unlink(path.c_str());
}

// Puts back every file renamed into place and removes what was written.
void Undo(std::vector<Replacement>& replacements) {
  for (auto it = replacements.rbegin(); it != replacements.rend(); ++it) {
    if (it->renamed) {
      if (it->backup.empty()) {
        unlink(it->target.c_str());
      } else if (std::rename(it->backup.c_str(), it->target.c_str()) == 0) {
        it->backup.clear();
      }
    }
    Remove(it->temporary);
    Remove(it->backup);
  }
}

}  // namespace

std::optional<std::string> ReplaceFiles(const std::vector<NewFile>& files, RenameFunction rename) {
  std::vector<Replacement> replacements;
  for (const NewFile& file : files) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(file.path, error);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
      Undo(replacements);
      return "cannot write " + file.path.string() + " (not a file)";
    }
    Replacement& replacement = replacements.emplace_back();
    replacement.target = file.path;
    if (const int fault = WriteTemporary(file.path, file.bytes, &replacement.temporary)) {
      Undo(replacements);
      return Fault(file.path, fault);
    }
    if (fs::exists(status)) {
      // A second name keeps the file being replaced until the whole set is in place.
      const std::string backup = replacement.temporary + "~";
      if (link(file.path.c_str(), backup.c_str()) != 0) {
        const int fault = errno;
        Undo(replacements);
        return Fault(file.path, fault);
      }
      replacement.backup = backup;
    }
  }
  for (Replacement& replacement : replacements) {
    if (rename(replacement.temporary.c_str(), replacement.target.c_str()) != 0) {
      const int fault = errno != 0 ? errno : EIO;
      Undo(replacements);
      return Fault(replacement.target, fault);
    }
    replacement.renamed = true;
    replacement.temporary.clear();
  }
  for (Replacement& replacement : replacements) Remove(replacement.backup);
  return std::nullopt;
}

}  // namespace talvorx
