#include "table/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "db/replacement_record.h"

namespace talvorx {

namespace {

namespace fs = std::filesystem;

std::string Fault(const fs::path& path, int error) {
  return "cannot write " + path.string() + " (" + std::strerror(error) + ")";
}

bool Exists(const fs::path& path) {
  struct stat status;
  return lstat(path.c_str(), &status) == 0;
}

// Makes the folder's entries as they stand now survive a crash; file systems that cannot sync a
// folder are left as they are.
void SyncFolder(const fs::path& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Writes bytes to a new file at path, synced; returns the errno of a failure.
int WriteNewFile(const fs::path& path, const std::string& bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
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
  if (fsync(fd) != 0) {
    const int error = errno;
    close(fd);
    return error;
  }
  return close(fd) == 0 ? 0 : errno;
}

// Writes the record through its draft, so that the folder never holds half a record.
int WriteRecord(const fs::path& folder, const ReplacementRecord& record) {
  const fs::path draft = folder / std::string(kReplacementRecordDraftName);
  unlink(draft.c_str());
  if (const int error = WriteNewFile(draft, ReplacementRecordText(record))) {
    unlink(draft.c_str());
    return error;
  }
  if (std::rename(draft.c_str(), (folder / std::string(kReplacementRecordName)).c_str()) != 0) {
    const int error = errno;
    unlink(draft.c_str());
    return error;
  }
  SyncFolder(folder);
  return 0;
}

// Puts the old file of one entry back: whatever step the replacement had reached, the backup is
// the old file while it exists, and a file that had none is new once its temporary is gone.
std::optional<std::string> PutBack(const fs::path& folder, const ReplacementRecord::Entry& entry) {
  const fs::path target = folder / entry.target;
  const fs::path temporary = folder / entry.temporary;
  if (!entry.backup.empty()) {
    const fs::path backup = folder / entry.backup;
    if (Exists(backup) && std::rename(backup.c_str(), target.c_str()) != 0) {
      return "cannot put back " + target.string() + " (" + std::strerror(errno) + ")";
    }
    unlink(temporary.c_str());
  } else if (Exists(temporary)) {
    unlink(temporary.c_str());
  } else if (Exists(target) && unlink(target.c_str()) != 0) {
    return "cannot remove " + target.string() + " (" + std::strerror(errno) + ")";
  }
  return std::nullopt;
}

// Puts back every entry of record and then removes the record; the record stays when a file
// could not be put back, so that readers still refuse the set.
std::optional<std::string> PutBackAll(const fs::path& folder, const ReplacementRecord& record) {
  for (auto entry = record.entries.rbegin(); entry != record.entries.rend(); ++entry) {
    if (auto fault = PutBack(folder, *entry)) return fault;
  }
  SyncFolder(folder);
  const fs::path record_path = folder / std::string(kReplacementRecordName);
  if (unlink(record_path.c_str()) != 0 && errno != ENOENT) {
    return "cannot remove " + record_path.string() + " (" + std::strerror(errno) + ")";
  }
  SyncFolder(folder);
  return std::nullopt;
}

void After(const ReplacementHooks& hooks, ReplacementStep step, size_t file) {
  if (hooks.after_step) hooks.after_step(step, file);
}

}  // namespace

std::optional<std::string> ReplaceFiles(const std::vector<NewFile>& files,
                                        const ReplacementHooks& hooks) {
  if (files.empty()) return std::nullopt;
  const fs::path folder = FolderOf(files.front().path);
  ReplacementRecord record;
  for (const NewFile& file : files) {
    const std::string name = file.path.filename().string();
    if (FolderOf(file.path) != folder)
      return "cannot write " + file.path.string() + " (not in " + folder.string() + ")";
    if (name.find_first_of("\r\n") != std::string::npos) {
      return "cannot write " + file.path.string() + " (a line break in the file name)";
    }
    struct stat status;
    const bool there = lstat(file.path.c_str(), &status) == 0;
    if (there && !S_ISREG(status.st_mode)) {
      return "cannot write " + file.path.string() + " (not a file)";
    }
    record.entries.push_back({name, TemporaryName(name), there ? BackupName(name) : ""});
  }
  // What an earlier replacement cut off outside its record left is no part of this one.
  std::vector<std::string> names;
  for (const ReplacementRecord::Entry& entry : record.entries) names.push_back(entry.target);
  RemoveLeftovers(folder, names);

  // A folder that cannot take the record cannot take the files: the fault names the first.
  if (const int error = WriteRecord(folder, record)) return Fault(files.front().path, error);
  After(hooks, ReplacementStep::kRecordWritten, 0);
  // From here on a fault puts the old set back.
  auto undo = [&](const fs::path& path, int error) -> std::optional<std::string> {
    std::string fault = Fault(path, error);
    if (auto left = PutBackAll(folder, record)) fault += "; " + *left;
    return fault;
  };
  for (size_t k = 0; k < files.size(); ++k) {
    if (const int error = WriteNewFile(folder / record.entries[k].temporary, files[k].bytes)) {
      return undo(files[k].path, error);
    }
    After(hooks, ReplacementStep::kNewFileWritten, k);
  }
  for (size_t k = 0; k < files.size(); ++k) {
    const ReplacementRecord::Entry& entry = record.entries[k];
    if (entry.backup.empty()) continue;
    if (std::rename((folder / entry.target).c_str(), (folder / entry.backup).c_str()) != 0) {
      return undo(files[k].path, errno);
    }
    After(hooks, ReplacementStep::kOldFileKept, k);
  }
  for (size_t k = 0; k < files.size(); ++k) {
    const ReplacementRecord::Entry& entry = record.entries[k];
    errno = 0;
    if (hooks.rename((folder / entry.temporary).c_str(), (folder / entry.target).c_str()) != 0) {
      return undo(files[k].path, errno != 0 ? errno : EIO);
    }
    After(hooks, ReplacementStep::kNewFileInPlace, k);
  }
  SyncFolder(folder);
  const fs::path record_path = folder / std::string(kReplacementRecordName);
  if (unlink(record_path.c_str()) != 0) return undo(record_path, errno);
  SyncFolder(folder);
  After(hooks, ReplacementStep::kRecordRemoved, 0);
  for (size_t k = 0; k < files.size(); ++k) {
    const ReplacementRecord::Entry& entry = record.entries[k];
    if (entry.backup.empty()) continue;
    unlink((folder / entry.backup).c_str());
    After(hooks, ReplacementStep::kOldFileRemoved, k);
  }
  return std::nullopt;
}

RollBack RollBackReplacement(const fs::path& folder) {
  RollBack result;
  const FolderRecord found = ReadReplacementRecord(folder);
  if (!found.present) return result;
  if (found.unreadable) {
    result.fault = "cannot put back the old files: " +
                   (folder / std::string(kReplacementRecordName)).string() +
                   " is not a record this program can read";
    return result;
  }
  result.fault = PutBackAll(folder, found.record);
  result.done = !result.fault;
  return result;
}

void RemoveLeftovers(const fs::path& folder, const std::vector<std::string>& names) {
  unlink((folder / std::string(kReplacementRecordDraftName)).c_str());
  for (const std::string& name : names) {
    for (const std::string& leftover : LeftoverNames(folder / name)) {
      unlink((folder / leftover).c_str());
    }
  }
}

}  // namespace talvorx
