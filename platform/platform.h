// Platform connects the console to the real machine: a terminal in raw mode, or the pipes and
// files of scripted mode, chosen separately for standard input and standard output.
#ifndef TALVORX_PLATFORM_PLATFORM_H_
#define TALVORX_PLATFORM_PLATFORM_H_

#include <memory>

#include "console/display.h"
#include "console/keyboard.h"

namespace talvorx {

class Platform {
 public:
  // Sets up standard input and output. Throws RunEnd (status 1, with its message) when the
  // terminal cannot be used, for example when it is smaller than 80 x 25.
  static std::unique_ptr<Platform> Open();

  // Restores the terminal as it was found.
  virtual ~Platform() = default;

  virtual Display& display() = 0;
  virtual Keyboard& keyboard() = 0;
  // Puts the terminal back as it was found (mode, cursor, scroll region); safe to call twice.
  virtual void Restore() = 0;
};

}  // namespace talvorx

#endif  // TALVORX_PLATFORM_PLATFORM_H_
