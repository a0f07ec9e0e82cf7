// TerminalDisplay draws the console on a VT100/ANSI terminal: incremental escape sequences,
// buffered until Flush, and a grid of the 80 x 25 screen from which it can redraw everything.
// A larger terminal shows the screen at its top left; one of 24 rows shows the scrolling rows
// 2 to 24 (1 to 23 until row 24 is reached) and row 25 below them; a smaller one shows only a
// request for a larger window, while the grid goes on taking the output.
#ifndef TALVORX_PLATFORM_TERMINAL_DISPLAY_H_
#define TALVORX_PLATFORM_TERMINAL_DISPLAY_H_

#include <functional>
#include <string>
#include <string_view>

#include "console/display.h"
#include "console/screen_grid.h"
#include "platform/terminal_charset.h"

namespace talvorx {

class TerminalDisplay : public Display {
 public:
  // The fewest rows and columns that show the screen: one scrolling row less than it has.
  static constexpr int kLeastRows = screen::kRows - 1;
  static constexpr int kLeastColumns = screen::kColumns;
  // What a window too small for the screen shows.
  static constexpr std::string_view kTooSmallLine = "Please make the window at least 80 x 24";

  // sink receives the bytes for the terminal at every Flush.
  explicit TerminalDisplay(std::function<void(std::string_view)> sink,
                           TerminalCharset charset = TerminalCharset::kUtf8);

  // Whether a terminal of this size shows the screen; 0 x 0 (a terminal that does not say) does.
  static bool Shows(int rows, int columns);

  // Takes a terminal of this size: sets its scroll region, so that the bottom row stays put.
  void Begin(int rows = screen::kRows, int columns = screen::kColumns);
  // The terminal has this size now: draws everything again (terminals reset the scroll region
  // on a resize and some move the lines about), or the request for a larger window.
  void Resize(int rows, int columns);
  // False while the terminal is too small: output then only reaches the grid.
  bool showing() const { return showing_; }

  void PutGlyph(std::string_view glyph) override;
  void NewLine() override;
  void MoveCursor(int row, int column) override;
  void Clear() override;
  void Bell() override;
  void SetCursorVisible(bool visible) override;
  void Flush() override;
  bool IsLive() const override { return true; }

  // A message on the bottom row, over whatever the screen has there, until ClearMessage; it is
  // no part of the screen (nor of any transcript).
  void ShowMessage(std::string_view text);
  void ClearMessage();
  bool message_shown() const { return !message_.empty(); }

  // Draws the whole screen again from the grid (after the terminal was used by someone else).
  void Redraw();
  // Hands the terminal back: cursor shown, ordinary character set, whole-screen scrolling, the
  // cursor left where it was and moved to the start of a fresh line. Flushes.
  void End();

  // What the terminal shows, as far as this display has drawn it.
  const ScreenGrid& screen() const { return grid_; }
  // The screen row shown on the terminal's first row.
  int first_shown_row() const { return top_; }

  // Buffered output is sent at the line break that makes it at least this long.
  static constexpr size_t kFlushSize = 4096;

  // The bytes that hand back a terminal whose state is unknown (used when the program crashes).
  static constexpr std::string_view kEmergencyReset =
      "\x1b(B\x1b[?25h\x1b"
      "7\x1b[r\x1b"
      "8\r\n";

 private:
  void SetSize(int rows, int columns);
  // The terminal row that shows a row of the screen (0 when none does).
  int TerminalRow(int row) const;
  // The last terminal row of the scroll region.
  int ScrollBottom() const { return rows_ == kLeastRows ? kLeastRows - 1 : screen::kScrollRows; }
  // On a terminal of 24 rows, scrolls the shown rows so that the screen's row is among them.
  void Show(int row);
  void AppendPosition(int terminal_row, int column);
  void AppendCursor();
  // Rows 1 to ScrollBottom() scroll; the terminal homes its cursor.
  void AppendScrollRegion();
  // Draws one row of the grid from column 1, blanks included up to its last used cell (or all
  // 80 cells when `whole`).
  void AppendRow(int row, bool whole);
  void AppendMessage();
  void AppendTooSmall();

  std::function<void(std::string_view)> sink_;
  std::string pending_;
  GlyphEncoder encoder_;
  ScreenGrid grid_;
  int rows_ = screen::kRows;
  int columns_ = screen::kColumns;
  bool showing_ = true;
  // The screen row shown on the terminal's first row: 1, or 2 on a terminal of 24 rows once
  // the screen's row 24 is in use.
  int top_ = 1;
  std::string message_;
};

}  // namespace talvorx

#endif  // TALVORX_PLATFORM_TERMINAL_DISPLAY_H_
