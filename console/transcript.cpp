/*
 * Turns display calls into plain text that can only grow at its end, tracking a row and column to
 * work out which breaks and blanks a cursor move needs. Text gathers in text_ until Flush passes
 * it to the sink or TakeText removes it. After EchoedTypedLine one NewLine is swallowed, unless
 * other output, a move or a clear comes first.
 */
#include "console/transcript.h"

#include <algorithm>

#include "console/screen_geometry.h"

namespace talvorx {

Transcript::Transcript(std::function<void(std::string_view)> sink, bool echoed_typed_lines)
    : sink_(std::move(sink)), echoed_typed_lines_(echoed_typed_lines) {}

void Transcript::PutGlyph(std::string_view glyph) {
  echo_ended_line_ = false;
  text_ += glyph;
  ++column_;
}

void Transcript::PutGlyphs(const Glyph* glyphs, size_t count) {
  echo_ended_line_ = false;
  for (size_t k = 0; k < count; ++k) text_ += glyphs[k].text();
  column_ += static_cast<int>(count);
}

void Transcript::PutSafeText(std::string_view text, size_t characters) {
  echo_ended_line_ = false;
  text_ += text;
  column_ += static_cast<int>(characters);
}

void Transcript::NewLine() {
  if (echo_ended_line_) {
    echo_ended_line_ = false;
    return;
  }
  text_ += '\n';
  column_ = 1;
  // Row 24 stays 24, as on a screen that scrolls, and row 25 stays 25.
  if (row_ < screen::kScrollRows) ++row_;
}

void Transcript::EchoedTypedLine() {
  column_ = 1;
  if (row_ < screen::kScrollRows) ++row_;
  echo_ended_line_ = true;
}

void Transcript::MoveCursor(int row, int column) {
  echo_ended_line_ = false;
  row = std::clamp(row, 1, screen::kRows);
  column = std::clamp(column, 1, screen::kColumns);
  // From row 2 to row 4, column 5, this writes two line breaks and four blanks.
  if (row > row_) {
    text_.append(row - row_, '\n');
    text_.append(column - 1, ' ');
  } else if (row == row_ && column >= column_) {
    text_.append(column - column_, ' ');
  } else {
    // Written text cannot be gone back over, so a move up or left continues on a fresh line; at
    // column 1 the line is fresh already.
    if (column_ > 1) text_ += '\n';
    text_.append(column - 1, ' ');
  }
  row_ = row;
  column_ = column;
}

void Transcript::Clear() {
  echo_ended_line_ = false;
  if (column_ > 1) text_ += '\n';
  row_ = 1;
  column_ = 1;
}

void Transcript::Flush() {
  // Without a sink the text is kept for TakeText.
  if (sink_ && !text_.empty()) {
    sink_(text_);
    text_.clear();
  }
}

std::string Transcript::TakeText() {
  std::string taken;
  taken.swap(text_);
  return taken;
}

}  // namespace talvorx
