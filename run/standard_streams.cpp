#include "run/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace talvorx {

namespace {

ClosedStreams found;

bool IsClosed(int fd) { return fcntl(fd, F_GETFD) == -1 && errno == EBADF; }

// Opens /dev/null as fd, which is closed; false when that fails.
bool OpenNullAs(int fd) {
  const int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
  if (opened < 0 || opened == fd) return opened == fd;
  // A lower descriptor was free after all; move it where it belongs.
  const bool moved = dup2(opened, fd) == fd;
  close(opened);
  return moved;
}

}  // namespace

ClosedStreams OpenClosedStandardStreams() {
  // All three are looked at before any is opened: opening takes the lowest free number.
  found.input = IsClosed(STDIN_FILENO);
  found.output = IsClosed(STDOUT_FILENO);
  found.errors = IsClosed(STDERR_FILENO);
  if (found.input) OpenNullAs(STDIN_FILENO);
  if (found.output) OpenNullAs(STDOUT_FILENO);
  if (found.errors) OpenNullAs(STDERR_FILENO);
  return found;
}

const ClosedStreams& ClosedStandardStreams() { return found; }

void RefuseClosedStreams(bool reads_input) {
  if (found.output) throw OutputEnd("standard output is closed");
  if (found.input && reads_input) {
    throw RunEnd{ToInt(ExitStatus::kDatabaseFile), "standard input is closed", 0};
  }
}

}  // namespace talvorx
