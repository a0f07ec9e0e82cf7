// Platform connects the console to the real machine: a terminal in raw mode, or the pipes and
// files of scripted mode, chosen separately for standard input and standard output. With the
// keys from a terminal and standard output elsewhere, the screen is drawn on the terminal and
// the plain transcript goes to standard output.
#ifndef TALVORX_PLATFORM_PLATFORM_H_
#define TALVORX_PLATFORM_PLATFORM_H_

#include <memory>
#include <string_view>

#include "console/display.h"
#include "console/keyboard.h"

namespace talvorx {

class Platform {
 public:
  // Sets up standard input and output. Throws RunEnd (status 1, with its message) when the
  // terminal cannot be used, for example when it is smaller than 80 x 24.
  static std::unique_ptr<Platform> Open();

  // Restores the terminal as it was found.
  virtual ~Platform() = default;

  virtual Display& display() = 0;
  // The plain transcript written to standard output beside the screen, or null when standard
  // output is the screen or the transcript itself.
  virtual Display* record() = 0;
  virtual Keyboard& keyboard() = 0;
  // Shows a message on the screen's bottom row, outside the transcript, until the next key.
  // Without a screen it is not shown.
  virtual void ShowMessage(std::string_view text) = 0;
  // Whether fd is the terminal the screen is drawn on (the same device, not just a terminal).
  virtual bool DrawsOn(int fd) const = 0;
  // Puts the terminal back as it was found (mode, cursor, scroll region); safe to call twice.
  virtual void Restore() = 0;
};

}  // namespace talvorx

#endif  // TALVORX_PLATFORM_PLATFORM_H_
