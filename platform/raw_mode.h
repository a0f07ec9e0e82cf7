// RawMode switches a terminal to reading single keys without echo, line editing or signal keys,
// and puts back the mode it found.
#ifndef TALVORX_PLATFORM_RAW_MODE_H_
#define TALVORX_PLATFORM_RAW_MODE_H_

#include <termios.h>

namespace talvorx {

class RawMode {
 public:
  // Remembers the mode of the terminal fd and switches it to raw mode. False when fd is not a
  // terminal whose mode can be read and set.
  bool Enter(int fd);
  // Switches to raw mode again, after someone else used the terminal (a stop and continue).
  void Reenter();
  // Puts back the mode found by Enter; does nothing when not in raw mode.
  void Leave();

  bool active() const { return active_; }
  int fd() const { return fd_; }
  const termios& original() const { return original_; }

 private:
  int fd_ = -1;
  bool active_ = false;
  termios original_{};
  termios raw_{};
};

}  // namespace talvorx

#endif  // TALVORX_PLATFORM_RAW_MODE_H_
