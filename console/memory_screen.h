// MemoryScreen is a live 80 x 25 display held in memory: what a terminal would show, cell by
// cell, for tests that check columns, rows, the cursor and the bell.
#ifndef TALVORX_CONSOLE_MEMORY_SCREEN_H_
#define TALVORX_CONSOLE_MEMORY_SCREEN_H_

#include <array>
#include <string>

#include "console/display.h"

namespace talvorx {

class MemoryScreen : public Display {
 public:
  MemoryScreen();

  void PutGlyph(std::string_view glyph) override;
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
  const std::string& Cell(int row, int column) const { return cells_[row - 1][column - 1]; }
  int cursor_row() const { return row_; }
  int cursor_column() const { return column_; }
  bool cursor_visible() const { return cursor_visible_; }
  int bells() const { return bells_; }

 private:
  std::array<std::array<std::string, 80>, 25> cells_;
  int row_ = 1;
  int column_ = 1;
  bool cursor_visible_ = true;
  int bells_ = 0;
};

}  // namespace talvorx

#endif  // TALVORX_CONSOLE_MEMORY_SCREEN_H_
