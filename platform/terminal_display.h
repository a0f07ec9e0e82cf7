// TerminalDisplay draws the console on a VT100/ANSI terminal: incremental escape sequences,
// buffered until Flush, and a copy of the 80 x 25 screen from which it can redraw everything.
#ifndef TALVORX_PLATFORM_TERMINAL_DISPLAY_H_
#define TALVORX_PLATFORM_TERMINAL_DISPLAY_H_

#include <functional>
#include <string>
#include <string_view>

#include "console/display.h"
#include "console/memory_screen.h"

namespace talvorx {

class TerminalDisplay : public Display {
 public:
  // sink receives the bytes for the terminal at every Flush.
  explicit TerminalDisplay(std::function<void(std::string_view)> sink);

  // Sets the scroll region to rows 1 to 24, so that row 25 stays put.
  void Begin();
  void PutGlyph(std::string_view glyph) override;
  void NewLine() override;
  void MoveCursor(int row, int column) override;
  void Clear() override;
  void Bell() override;
  void SetCursorVisible(bool visible) override;
  void Flush() override;
  bool IsLive() const override { return true; }

  // Draws the whole screen again from the copy (after the terminal was used by someone else).
  void Redraw();
  // Hands the terminal back: cursor shown, whole-screen scrolling, the cursor left where it
  // was and moved to the start of a fresh line. Flushes.
  void End();

  // What the terminal shows, as far as this display has drawn it.
  const MemoryScreen& screen() const { return screen_; }

  // Buffered output is sent at the line break that makes it at least this long.
  static constexpr size_t kFlushSize = 4096;

  // The bytes that hand back a terminal whose state is unknown (used when the program crashes).
  static constexpr std::string_view kEmergencyReset = "\x1b[?25h\x1b" "7\x1b[r\x1b" "8\r\n";

 private:
  void AppendCursorPosition(int row, int column);

  std::function<void(std::string_view)> sink_;
  std::string pending_;
  MemoryScreen screen_;
};

}  // namespace talvorx

#endif  // TALVORX_PLATFORM_TERMINAL_DISPLAY_H_
