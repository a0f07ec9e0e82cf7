#include "platform/terminal_display.h"

#include <algorithm>

#include "text/utf8.h"

namespace talvorx {

namespace {

constexpr std::string_view kWholeScreenScrolls = "\x1b[r";
constexpr std::string_view kClearScreen = "\x1b[H\x1b[2J";
constexpr std::string_view kHideCursor = "\x1b[?25l";
constexpr std::string_view kShowCursor = "\x1b[?25h";
constexpr std::string_view kSaveCursor =
    "\x1b"
    "7";
constexpr std::string_view kRestoreCursor =
    "\x1b"
    "8";
constexpr std::string_view kOrdinarySet = "\x1b(B";
// On the top row of the scroll region: scrolls the region down by one row.
constexpr std::string_view kReverseLineFeed = "\x1bM";

}  // namespace

TerminalDisplay::TerminalDisplay(std::function<void(std::string_view)> sink,
                                 TerminalCharset charset)
    : sink_(std::move(sink)), encoder_(charset) {}

bool TerminalDisplay::Shows(int rows, int columns) {
  if (rows == 0 && columns == 0) return true;
  return rows >= kLeastRows && columns >= kLeastColumns;
}

int TerminalDisplay::TerminalRow(int row) const {
  if (row == screen::kBottomRow) return rows_ == kLeastRows ? kLeastRows : screen::kBottomRow;
  const int shown = row - top_ + 1;
  return shown >= 1 && shown <= ScrollBottom() ? shown : 0;
}

void TerminalDisplay::AppendPosition(int terminal_row, int column) {
  pending_ += "\x1b[";
  pending_ += std::to_string(terminal_row);
  pending_ += ';';
  pending_ += std::to_string(column);
  pending_ += 'H';
}

void TerminalDisplay::AppendCursor() {
  AppendPosition(TerminalRow(grid_.cursor_row()),
                 std::min(grid_.cursor_column(), screen::kColumns));
}

void TerminalDisplay::SetSize(int rows, int columns) {
  const bool unknown = rows == 0 && columns == 0;
  rows_ = unknown ? screen::kRows : rows;
  columns_ = unknown ? screen::kColumns : columns;
  showing_ = Shows(rows, columns);
  top_ = 1;
}

void TerminalDisplay::Begin(int rows, int columns) {
  SetSize(rows, columns);
  if (!showing_) {
    AppendTooSmall();
    return;
  }
  // Setting the scroll region also homes the cursor, where the grid starts too.
  AppendScrollRegion();
}

void TerminalDisplay::Resize(int rows, int columns) {
  SetSize(rows, columns);
  // Everything is drawn again from the grid; only a bell not yet sent is not in it.
  const bool bell_pending = pending_.find('\a') != std::string::npos;
  pending_.clear();
  // A terminal of 24 rows shows the screen's row 24 once the text has reached it.
  const int cursor_row = grid_.cursor_row();
  if (rows_ == kLeastRows && cursor_row != 1 &&
      (cursor_row == screen::kScrollRows || grid_.UsedColumns(screen::kScrollRows) > 0)) {
    top_ = 2;
  }
  Redraw();
  if (bell_pending) Bell();
}

void TerminalDisplay::Show(int row) {
  if (rows_ != kLeastRows || row == screen::kBottomRow) return;
  if (row - top_ + 1 > ScrollBottom()) {
    // The rows scroll up by one on the terminal, as they will on the screen.
    AppendPosition(ScrollBottom(), 1);
    pending_ += '\n';
    top_ = 2;
  } else if (row < top_) {
    AppendPosition(1, 1);
    pending_ += kReverseLineFeed;
    top_ = 1;
    AppendRow(1, false);
  }
}

void TerminalDisplay::PutGlyph(std::string_view glyph) {
  // The console hands over safe glyphs already; checked again so that no control byte other than
  // this display's own sequences can reach the terminal.
  const std::string_view safe = SafeGlyph(glyph);
  if (grid_.cursor_column() > screen::kColumns) return;
  grid_.PutGlyph(safe);
  if (showing_) encoder_.Append(safe, &pending_);
}

void TerminalDisplay::NewLine() {
  const int row = grid_.cursor_row();
  grid_.NewLine();
  if (!showing_) return;
  if (row == screen::kBottomRow) {
    // The bottom row never scrolls, and below it the terminal is not the program's.
    pending_ += '\r';
    return;
  }
  if (rows_ == kLeastRows && row == ScrollBottom() && top_ == 1) top_ = 2;
  pending_ += "\r\n";
  // A long listing is sent on its way without waiting for the next key.
  if (pending_.size() >= kFlushSize) Flush();
}

void TerminalDisplay::MoveCursor(int row, int column) {
  const int old_row = grid_.cursor_row();
  const int old_column = grid_.cursor_column();
  const int old_top = top_;
  grid_.MoveCursor(row, column);
  if (!showing_) return;
  Show(grid_.cursor_row());
  // The terminal's cursor stands where the grid's does; a move to that place is left out.
  if (top_ == old_top && grid_.cursor_row() == old_row && grid_.cursor_column() == old_column) {
    return;
  }
  AppendCursor();
}

void TerminalDisplay::Clear() {
  grid_.Clear();
  top_ = 1;
  if (!showing_) return;
  pending_ += kClearScreen;
  if (message_shown()) {
    AppendMessage();
    AppendCursor();
  }
}

void TerminalDisplay::Bell() {
  if (showing_) pending_ += '\a';
}

void TerminalDisplay::SetCursorVisible(bool visible) {
  if (visible == grid_.cursor_visible()) return;
  grid_.SetCursorVisible(visible);
  if (showing_) pending_ += visible ? kShowCursor : kHideCursor;
}

void TerminalDisplay::Flush() {
  encoder_.LeaveLineDrawing(&pending_);
  if (pending_.empty()) return;
  std::string bytes;
  bytes.swap(pending_);
  sink_(bytes);
}

void TerminalDisplay::AppendScrollRegion() {
  pending_ += "\x1b[1;";
  pending_ += std::to_string(ScrollBottom());
  pending_ += 'r';
}

void TerminalDisplay::AppendRow(int row, bool whole) {
  const int used = whole ? screen::kColumns : grid_.UsedColumns(row);
  for (int column = 1; column <= used; ++column)
    encoder_.Append(grid_.Cell(row, column), &pending_);
}

void TerminalDisplay::AppendMessage() {
  AppendPosition(TerminalRow(screen::kBottomRow), 1);
  int shown = 0;
  for (const std::string& glyph : SplitCharacters(message_)) {
    if (shown == screen::kColumns) break;
    encoder_.Append(SafeGlyph(glyph), &pending_);
    ++shown;
  }
  encoder_.LeaveLineDrawing(&pending_);
  pending_.append(static_cast<size_t>(screen::kColumns - shown), ' ');
}

void TerminalDisplay::ShowMessage(std::string_view text) {
  message_ = std::string(text);
  if (message_.empty() || !showing_) return;
  AppendMessage();
  AppendCursor();
}

void TerminalDisplay::ClearMessage() {
  if (message_.empty()) return;
  message_.clear();
  if (!showing_) return;
  AppendPosition(TerminalRow(screen::kBottomRow), 1);
  AppendRow(screen::kBottomRow, /*whole=*/true);
  AppendCursor();
}

void TerminalDisplay::AppendTooSmall() {
  encoder_.Reset();
  pending_ += kOrdinarySet;
  pending_ += kWholeScreenScrolls;
  pending_ += kHideCursor;
  pending_ += kClearScreen;
  const int length = static_cast<int>(kTooSmallLine.size());
  AppendPosition(std::max(1, (rows_ + 1) / 2), std::max(1, (columns_ - length) / 2 + 1));
  pending_ += kTooSmallLine;
}

void TerminalDisplay::Redraw() {
  if (!showing_) {
    AppendTooSmall();
    Flush();
    return;
  }
  encoder_.Reset();
  pending_ += kOrdinarySet;
  AppendScrollRegion();
  pending_ += kClearScreen;
  for (int row = top_; row < top_ + ScrollBottom(); ++row) {
    if (grid_.UsedColumns(row) == 0) continue;
    AppendPosition(TerminalRow(row), 1);
    AppendRow(row, false);
  }
  if (message_shown()) {
    AppendMessage();
  } else if (grid_.UsedColumns(screen::kBottomRow) > 0) {
    AppendPosition(TerminalRow(screen::kBottomRow), 1);
    AppendRow(screen::kBottomRow, false);
  }
  AppendCursor();
  pending_ += grid_.cursor_visible() ? kShowCursor : kHideCursor;
  Flush();
}

void TerminalDisplay::End() {
  encoder_.LeaveLineDrawing(&pending_);
  pending_ += kOrdinarySet;
  pending_ += kShowCursor;
  if (showing_) {
    pending_ += kSaveCursor;
    pending_ += kWholeScreenScrolls;
    pending_ += kRestoreCursor;
    if (grid_.cursor_column() > 1) pending_ += "\r\n";
  } else {
    pending_ += kWholeScreenScrolls;
    pending_ += "\r\n";
  }
  Flush();
}

}  // namespace talvorx
