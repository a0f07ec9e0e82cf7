/*
 * Holds the screen as rows of glyphs with a 1-based cursor. The writing calls fill cells from the
 * cursor on and advance it by the characters given, even those that did not fit, up to column 81.
 * There the row is full and later glyphs are dropped, with no wrap, until NewLine, MoveCursor or
 * Clear sets the cursor back.
 */
#include "console/screen_grid.h"

#include <algorithm>
#include <cstring>

namespace talvorx {

using screen::kColumns;
using screen::kRows;
using screen::kScrollRows;

ScreenGrid::ScreenGrid() { Clear(); }

void ScreenGrid::PutGlyph(std::string_view glyph) {
  if (column_ <= kColumns) cells_[row_ - 1][column_ - 1] = Glyph::OfSafe(glyph);
  column_ = std::min(column_ + 1, kColumns + 1);
}

void ScreenGrid::PutGlyphs(const Glyph* glyphs, size_t count) {
  if (column_ <= kColumns) {
    const size_t fits = std::min(count, static_cast<size_t>(kColumns + 1 - column_));
    std::memcpy(cells_[row_ - 1].data() + (column_ - 1), glyphs, fits * sizeof(Glyph));
  }
  column_ = static_cast<int>(
      std::min(static_cast<size_t>(column_) + count, static_cast<size_t>(kColumns + 1)));
}

// The caller must pass valid UTF-8 and its true character count: the count picks the branch, and
// neither is checked here.
void ScreenGrid::PutSafeText(std::string_view text, size_t characters) {
  if (column_ <= kColumns) {
    const size_t fits = std::min(characters, static_cast<size_t>(kColumns + 1 - column_));
    Glyph* cell = cells_[row_ - 1].data() + (column_ - 1);
    if (characters == text.size()) {
      // ASCII: a byte a cell.
      for (size_t k = 0; k < fits; ++k, ++cell) {
        *cell = Glyph{};
        cell->bytes[0] = text[k];
        cell->size = 1;
      }
    } else {
      // Valid UTF-8: the lead byte tells each character's length.
      size_t pos = 0;
      for (size_t k = 0; k < fits; ++k, ++cell) {
        const unsigned char lead = static_cast<unsigned char>(text[pos]);
        // A lead byte of 0xE2, for example, is not below 0xE0 but is below 0xF0, which gives 3.
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        *cell = Glyph::OfSafe(text.substr(pos, length));
        pos += length;
      }
    }
  }
  // From column 79, five characters fill two cells and leave the column at 81.
  column_ = static_cast<int>(
      std::min(static_cast<size_t>(column_) + characters, static_cast<size_t>(kColumns + 1)));
}

void ScreenGrid::NewLine() {
  column_ = 1;
  if (row_ < kScrollRows) {
    ++row_;
  } else if (row_ == kScrollRows) {
    // The scrolling rows move up by one, in one piece.
    std::memmove(cells_.data(), cells_.data() + 1, (kScrollRows - 1) * sizeof(ScreenRow));
    // After the move row 24 still holds the text that was copied to row 23, so it is emptied here.
    cells_[kScrollRows - 1] = ScreenRow{};
  }
}

void ScreenGrid::MoveCursor(int row, int column) {
  row_ = std::clamp(row, 1, kRows);
  column_ = std::clamp(column, 1, kColumns);
}

void ScreenGrid::Clear() {
  cells_ = {};
  row_ = 1;
  column_ = 1;
}

std::string ScreenGrid::Row(int row) const {
  std::string text;
  for (const Glyph& cell : cells_[row - 1]) text += cell.text();
  return text;
}

std::string ScreenGrid::TrimmedRow(int row) const {
  std::string text = Row(row);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Counts back from the right edge, so blanks between glyphs are included and a blank row gives 0.
int ScreenGrid::UsedColumns(int row) const {
  int used = kColumns;
  while (used > 0 && cells_[row - 1][used - 1].text() == " ") --used;
  return used;
}

}  // namespace talvorx
