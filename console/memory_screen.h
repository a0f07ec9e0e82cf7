// MemoryScreen is a live 80 x 25 display held in memory: what a terminal would show, cell by
// cell, for tests that check columns, rows, the cursor and the bell.
#ifndef TALVORX_CONSOLE_MEMORY_SCREEN_H_
#define TALVORX_CONSOLE_MEMORY_SCREEN_H_

#include <array>
#include <string>
#include <string_view>
#include <type_traits>

#include "console/display.h"
#include "console/glyph.h"

namespace talvorx {

class MemoryScreen : public Display {
 public:
  MemoryScreen();

  void PutGlyph(std::string_view glyph) override;
  void PutGlyphs(const Glyph* glyphs, size_t count) override;
  void NewLine() override;
  void MoveCursor(int row, int column) override;
  void Clear() override;
  void Bell() override { ++bells_; }
  void SetCursorVisible(bool visible) override { cursor_visible_ = visible; }
  bool IsLive() const override { return true; }

  // Row r (1..25) as 80 glyphs, or with its trailing blanks removed.
  std::string Row(int row) const;
  std::string TrimmedRow(int row) const;
  // The glyph at a cell.
  std::string_view Cell(int row, int column) const { return cells_[row - 1][column - 1].text(); }
  int cursor_row() const { return row_; }
  int cursor_column() const { return column_; }
  bool cursor_visible() const { return cursor_visible_; }
  int bells() const { return bells_; }

 private:
  using ScreenRow = std::array<Glyph, 80>;
  static_assert(std::is_trivially_copyable_v<ScreenRow>, "rows move as bytes when it scrolls");

  std::array<ScreenRow, 25> cells_;
  int row_ = 1;
  int column_ = 1;
  bool cursor_visible_ = true;
  int bells_ = 0;
};

}  // namespace talvorx

#endif  // TALVORX_CONSOLE_MEMORY_SCREEN_H_
