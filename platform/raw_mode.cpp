#include "platform/raw_mode.h"

#include <cerrno>

namespace talvorx {

namespace {

bool SetMode(int fd, const termios& mode) {
  // TCSADRAIN lets what was written reach the terminal first and keeps keys typed ahead.
  while (tcsetattr(fd, TCSADRAIN, &mode) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

}  // namespace

bool RawMode::Enter(int fd) {
  if (tcgetattr(fd, &original_) != 0) return false;
  raw_ = original_;
  raw_.c_iflag &= ~(BRKINT | ICRNL | INPCK | ISTRIP | IXON);
  // Output processing is off as well: the terminal display ends its lines with "\r\n".
  raw_.c_oflag &= ~OPOST;
  raw_.c_cflag |= CS8;
  raw_.c_lflag &= ~(ECHO | ICANON | IEXTEN | ISIG);
  raw_.c_cc[VMIN] = 1;
  raw_.c_cc[VTIME] = 0;
  if (!SetMode(fd, raw_)) return false;
  fd_ = fd;
  active_ = true;
  return true;
}

void RawMode::Reenter() {
  if (fd_ >= 0 && SetMode(fd_, raw_)) active_ = true;
}

void RawMode::Leave() {
  if (!active_) return;
  SetMode(fd_, original_);
  active_ = false;
}

}  // namespace talvorx
