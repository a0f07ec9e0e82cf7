#include "platform/terminal_display.h"

#include <algorithm>

#include "console/text.h"

namespace talvorx {

namespace {

constexpr std::string_view kScrollRegion = "\x1b[1;24r";
constexpr std::string_view kWholeScreenScrolls = "\x1b[r";
constexpr std::string_view kClearScreen = "\x1b[H\x1b[2J";
constexpr std::string_view kHideCursor = "\x1b[?25l";
constexpr std::string_view kShowCursor = "\x1b[?25h";
constexpr std::string_view kSaveCursor = "\x1b" "7";
constexpr std::string_view kRestoreCursor = "\x1b" "8";

}  // namespace

TerminalDisplay::TerminalDisplay(std::function<void(std::string_view)> sink)
    : sink_(std::move(sink)) {}

void TerminalDisplay::AppendCursorPosition(int row, int column) {
  pending_ += "\x1b[";
  pending_ += std::to_string(row);
  pending_ += ';';
  pending_ += std::to_string(column);
  pending_ += 'H';
}

void TerminalDisplay::Begin() {
  // Setting the scroll region also homes the cursor, where the copy starts too.
  pending_ += kScrollRegion;
}

void TerminalDisplay::PutGlyph(std::string_view glyph) {
  // The console hands over safe glyphs already; checked again so that no control byte other than
  // this display's own sequences can reach the terminal.
  const std::string safe = SafeGlyph(glyph);
  if (screen_.cursor_column() > 80) return;
  screen_.PutGlyph(safe);
  pending_ += safe;
}

void TerminalDisplay::NewLine() {
  screen_.NewLine();
  pending_ += "\r\n";
  // A long listing is sent on its way without waiting for the next key.
  if (pending_.size() >= kFlushSize) Flush();
}

void TerminalDisplay::MoveCursor(int row, int column) {
  const int old_row = screen_.cursor_row();
  const int old_column = screen_.cursor_column();
  screen_.MoveCursor(row, column);
  // The terminal's cursor stands where the copy's does; a move to that place is left out.
  if (screen_.cursor_row() == old_row && screen_.cursor_column() == old_column) return;
  AppendCursorPosition(screen_.cursor_row(), screen_.cursor_column());
}

void TerminalDisplay::Clear() {
  screen_.Clear();
  pending_ += kClearScreen;
}

void TerminalDisplay::Bell() { pending_ += '\a'; }

void TerminalDisplay::SetCursorVisible(bool visible) {
  if (visible == screen_.cursor_visible()) return;
  screen_.SetCursorVisible(visible);
  pending_ += visible ? kShowCursor : kHideCursor;
}

void TerminalDisplay::Flush() {
  if (pending_.empty()) return;
  std::string bytes;
  bytes.swap(pending_);
  sink_(bytes);
}

void TerminalDisplay::Redraw() {
  pending_ += kScrollRegion;
  pending_ += kClearScreen;
  for (int row = 1; row <= 25; ++row) {
    const std::string text = screen_.TrimmedRow(row);
    if (text.empty()) continue;
    AppendCursorPosition(row, 1);
    pending_ += text;
  }
  AppendCursorPosition(screen_.cursor_row(), std::min(screen_.cursor_column(), 80));
  pending_ += screen_.cursor_visible() ? kShowCursor : kHideCursor;
  Flush();
}

void TerminalDisplay::End() {
  pending_ += kShowCursor;
  pending_ += kSaveCursor;
  pending_ += kWholeScreenScrolls;
  pending_ += kRestoreCursor;
  if (screen_.cursor_column() > 1) pending_ += "\r\n";
  Flush();
}

}  // namespace talvorx
