#include "table/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace talvorx {

FolderLock::FolderLock(const std::filesystem::path& folder) {
  fd_ = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return;
  int locked;
  do {
    locked = flock(fd_, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked == 0) {
    state_ = State::kHeld;
    return;
  }
  // A file system without locks (EINVAL, ENOLCK) is written as before, unguarded.
  state_ = errno == EWOULDBLOCK ? State::kBusy : State::kHeld;
  if (state_ == State::kBusy) {
    close(fd_);
    fd_ = -1;
  }
}

FolderLock::~FolderLock() {
  // Closing the descriptor lets the lock go.
  if (fd_ >= 0) close(fd_);
}

}  // namespace talvorx
