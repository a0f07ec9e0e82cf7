#include "console/memory_screen.h"

#include <algorithm>

namespace talvorx {

MemoryScreen::MemoryScreen() { Clear(); }

void MemoryScreen::PutGlyph(std::string_view glyph) {
  if (column_ <= 80) cells_[row_ - 1][column_ - 1] = std::string(glyph);
  column_ = std::min(column_ + 1, 81);
}

void MemoryScreen::NewLine() {
  column_ = 1;
  if (row_ < 24) {
    ++row_;
  } else if (row_ == 24) {
    std::rotate(cells_.begin(), cells_.begin() + 1, cells_.begin() + 24);
    cells_[23].fill(" ");
  }
}

void MemoryScreen::MoveCursor(int row, int column) {
  row_ = std::clamp(row, 1, 25);
  column_ = std::clamp(column, 1, 80);
}

void MemoryScreen::Clear() {
  for (auto& row : cells_) row.fill(" ");
  row_ = 1;
  column_ = 1;
}

std::string MemoryScreen::Row(int row) const {
  std::string text;
  for (const std::string& cell : cells_[row - 1]) text += cell;
  return text;
}

std::string MemoryScreen::TrimmedRow(int row) const {
  std::string text = Row(row);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace talvorx
