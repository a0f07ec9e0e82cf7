#include "console/screen_grid.h"

#include <algorithm>

namespace talvorx {

using screen::kColumns;
using screen::kRows;
using screen::kScrollRows;

ScreenGrid::ScreenGrid() { Clear(); }

void ScreenGrid::PutGlyph(std::string_view glyph) {
  if (column_ <= kColumns) cells_[row_ - 1][column_ - 1] = std::string(glyph);
  column_ = std::min(column_ + 1, kColumns + 1);
}

void ScreenGrid::NewLine() {
  column_ = 1;
  if (row_ < kScrollRows) {
    ++row_;
  } else if (row_ == kScrollRows) {
    std::rotate(cells_.begin(), cells_.begin() + 1, cells_.begin() + kScrollRows);
    cells_[kScrollRows - 1].fill(" ");
  }
}

void ScreenGrid::MoveCursor(int row, int column) {
  row_ = std::clamp(row, 1, kRows);
  column_ = std::clamp(column, 1, kColumns);
}

void ScreenGrid::Clear() {
  for (auto& row : cells_) row.fill(" ");
  row_ = 1;
  column_ = 1;
}

std::string ScreenGrid::Row(int row) const {
  std::string text;
  for (const std::string& cell : cells_[row - 1]) text += cell;
  return text;
}

std::string ScreenGrid::TrimmedRow(int row) const {
  std::string text = Row(row);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

int ScreenGrid::UsedColumns(int row) const {
  int used = kColumns;
  while (used > 0 && cells_[row - 1][used - 1] == " ") --used;
  return used;
}

}  // namespace talvorx
