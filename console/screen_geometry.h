// The size of the program's screen, in one place: 80 columns and 25 rows, of which rows 1 to 24
// scroll and row 25 stays put below them.
#ifndef TALVORX_CONSOLE_SCREEN_GEOMETRY_H_
#define TALVORX_CONSOLE_SCREEN_GEOMETRY_H_

namespace talvorx::screen {

constexpr int kColumns = 80;
constexpr int kRows = 25;
constexpr int kScrollRows = 24;
// The row below the scrolling rows.
constexpr int kBottomRow = kRows;

}  // namespace talvorx::screen

#endif  // TALVORX_CONSOLE_SCREEN_GEOMETRY_H_
