#include "console/transcript.h"

#include <algorithm>

#include "console/screen_geometry.h"

namespace talvorx {

Transcript::Transcript(std::function<void(std::string_view)> sink) : sink_(std::move(sink)) {}

void Transcript::PutGlyph(std::string_view glyph) {
  text_ += glyph;
  ++column_;
}

void Transcript::PutGlyphs(const Glyph* glyphs, size_t count) {
  for (size_t k = 0; k < count; ++k) text_ += glyphs[k].text();
  column_ += static_cast<int>(count);
}

void Transcript::PutSafeText(std::string_view text, size_t characters) {
  text_ += text;
  column_ += static_cast<int>(characters);
}

void Transcript::NewLine() {
  text_ += '\n';
  column_ = 1;
  if (row_ < screen::kScrollRows) ++row_;
}

void Transcript::MoveCursor(int row, int column) {
  row = std::clamp(row, 1, screen::kRows);
  column = std::clamp(column, 1, screen::kColumns);
  if (row > row_) {
    text_.append(row - row_, '\n');
    text_.append(column - 1, ' ');
  } else if (row == row_ && column >= column_) {
    text_.append(column - column_, ' ');
  } else {
    if (column_ > 1) text_ += '\n';
    text_.append(column - 1, ' ');
  }
  row_ = row;
  column_ = column;
}

void Transcript::Clear() {
  if (column_ > 1) text_ += '\n';
  row_ = 1;
  column_ = 1;
}

void Transcript::Flush() {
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
