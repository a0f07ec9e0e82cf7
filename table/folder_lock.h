// FolderLock keeps other imports out of a folder while one writes a database's files into it: an
// exclusive flock on the folder's own descriptor, so that no lock file is ever left behind.
#ifndef TALVORX_TABLE_FOLDER_LOCK_H_
#define TALVORX_TABLE_FOLDER_LOCK_H_

#include <filesystem>

namespace talvorx {

class FolderLock {
 public:
  enum class State {
    kHeld,
    kBusy,      // another process holds the folder
    kNoFolder,  // the folder cannot be opened (missing, not a folder, not readable)
  };

  // Tries once, without waiting.
  explicit FolderLock(const std::filesystem::path& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  State state() const { return state_; }
  // The folder's descriptor while the lock is held, for syncing the folder; -1 otherwise.
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
  State state_ = State::kNoFolder;
};

}  // namespace talvorx

#endif  // TALVORX_TABLE_FOLDER_LOCK_H_
