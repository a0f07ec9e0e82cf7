// ScreenGrid is the 80 x 25 screen as cells: what a terminal shows, glyph by glyph, with the
// cursor. The terminal display keeps one to redraw from; tests read one as a display.
#ifndef TALVORX_CONSOLE_SCREEN_GRID_H_
#define TALVORX_CONSOLE_SCREEN_GRID_H_

#include <array>
#include <string>
#include <string_view>
#include <type_traits>

#include "console/display.h"
#include "console/glyph.h"
#include "console/screen_geometry.h"

namespace talvorx {

class ScreenGrid : public Display {
 public:
  ScreenGrid();

  void PutGlyph(std::string_view glyph) override;
  void PutGlyphs(const Glyph* glyphs, size_t count) override;
  void PutSafeText(std::string_view text, size_t characters) override;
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
  // The number of cells of a row up to its last one that is not blank.
  int UsedColumns(int row) const;
  int cursor_row() const { return row_; }
  int cursor_column() const { return column_; }
  bool cursor_visible() const { return cursor_visible_; }
  int bells() const { return bells_; }

 private:
  using ScreenRow = std::array<Glyph, screen::kColumns>;
  static_assert(std::is_trivially_copyable_v<ScreenRow>, "rows move as bytes when it scrolls");

  std::array<ScreenRow, screen::kRows> cells_;
  int row_ = 1;
  int column_ = 1;
  bool cursor_visible_ = true;
  int bells_ = 0;
};

}  // namespace talvorx

#endif  // TALVORX_CONSOLE_SCREEN_GRID_H_
