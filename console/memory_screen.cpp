/*
 * Keeps a grid of glyphs and a 1-based cursor that the writing calls advance together. Column 81
 * marks a full row: further glyphs are dropped, with no wrap, until NewLine, MoveCursor or Clear
 * brings the cursor back.
 */
#include "console/memory_screen.h"

#include <algorithm>
#include <cstring>

namespace talvorx {

MemoryScreen::MemoryScreen() { Clear(); }

void MemoryScreen::PutGlyph(std::string_view glyph) {
  if (column_ <= 80) cells_[row_ - 1][column_ - 1] = Glyph::OfSafe(glyph);
  column_ = std::min(column_ + 1, 81);
}

void MemoryScreen::PutGlyphs(const Glyph* glyphs, size_t count) {
  if (column_ <= 80) {
    // From column 79, five glyphs store two and leave the column at 81.
    const size_t fits = std::min(count, static_cast<size_t>(81 - column_));
    std::copy(glyphs, glyphs + fits, cells_[row_ - 1].begin() + (column_ - 1));
  }
  column_ = static_cast<int>(std::min(static_cast<size_t>(column_) + count, size_t{81}));
}

// On row 25 this only returns the column to 1, so the bottom row never scrolls.
void MemoryScreen::NewLine() {
  column_ = 1;
  if (row_ < 24) {
    ++row_;
  } else if (row_ == 24) {
    // Rows 2 to 24 move up by one, in one piece.
    std::memmove(cells_.data(), cells_.data() + 1, 23 * sizeof(ScreenRow));
    cells_[23] = ScreenRow{};
  }
}

void MemoryScreen::MoveCursor(int row, int column) {
  row_ = std::clamp(row, 1, 25);
  column_ = std::clamp(column, 1, 80);
}

void MemoryScreen::Clear() {
  cells_ = {};
  row_ = 1;
  column_ = 1;
}

std::string MemoryScreen::Row(int row) const {
  std::string text;
  for (const Glyph& cell : cells_[row - 1]) text += cell.text();
  return text;
}

std::string MemoryScreen::TrimmedRow(int row) const {
  std::string text = Row(row);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace talvorx
