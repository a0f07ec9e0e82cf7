// Console is the program's 80 x 25 text screen and keyboard: a running transcript written at a
// cursor under the fit rule, rows 1 to 24 scrolling, row 25 reached only by MoveTo.
#ifndef TALVORX_CONSOLE_CONSOLE_H_
#define TALVORX_CONSOLE_CONSOLE_H_

#include <string>
#include <string_view>
#include <vector>

#include "console/display.h"
#include "console/glyph.h"
#include "console/keyboard.h"
#include "console/screen_geometry.h"

namespace talvorx {

class Console {
 public:
  static constexpr int kColumns = screen::kColumns;
  static constexpr int kRows = screen::kRows;
  static constexpr int kScrollRows = screen::kScrollRows;

  Console(Display& display, Keyboard& keyboard);
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Adds a display that receives everything written from now on (the print echo).
  void AddDisplay(Display* display);
  void RemoveDisplay(Display* display);

  // Output. Print writes one item under the fit rule: an item longer than what is left of the
  // line starts on the next line, unless the cursor is at column 1.
  void Print(std::string_view text);
  // Writes text as it stands, without the fit rule (format pictures, blanks), wrapping at 80.
  void Write(std::string_view text);
  void EndLine();
  void TabTo(int column);
  void Blanks(int count);
  void ClearScreen();
  void MoveTo(int row, int column);
  void Beep();
  void SetCursorVisible(bool visible);

  // Input.
  std::string PollKey();
  // Waits for any key (one or two characters) and returns it.
  std::string WaitKey();
  // Waits for a key; returns its character, or the character 0 for a key without one.
  std::string ReadKeyChar();

  // The cursor. Column 81 means the row is full: the next character goes to the next row.
  int row() const { return row_; }
  int column() const { return column_; }

  // The typed-line editor shows its line through these three calls. BeginTypedLine remembers
  // where the line starts (the cursor). ShowTypedLine repaints, on the live displays only, the
  // glyphs from index `from` up to `to`, blanks out what is left of a line that was `old_count`
  // glyphs long, and puts the cursor before glyph `cursor`. CommitTypedLine hands the finished
  // line to every display and leaves the cursor behind it.
  void BeginTypedLine();
  void ShowTypedLine(const std::vector<Glyph>& glyphs, size_t from, size_t to, size_t old_count,
                     size_t cursor);
  void CommitTypedLine(const std::vector<Glyph>& glyphs);

 private:
  enum class Target { kAll, kLive, kTranscripts };

  void Flush();
  // Writes one safe glyph at the cursor for the target displays, wrapping past column 80.
  void PutGlyph(std::string_view glyph, Target target, int* row, int* column);
  // Writes printable ASCII text for the target displays the same way, a row's part at a time.
  void PutPlainText(std::string_view text, Target target, int* row, int* column);
  // Writes count blanks at the console's cursor.
  void PutBlanks(int count);
  void NewLine(Target target, int* row, int* column);
  // Writes glyphs on the live displays from the cursor at row, column on, wrapping past
  // column 80.
  void PutLiveGlyphs(const Glyph* glyphs, size_t count, int* row, int* column);
  bool Selected(const Display* display, Target target) const;
  // Where glyph `index` of the typed line stands on the live displays: row 25 for the glyph that
  // would begin a new row below a line filling row 24 (the screen has not scrolled for it yet).
  void TypedPosition(size_t index, int* row, int* column) const;
  void MoveLiveCursor(int row, int column);

  std::vector<Display*> displays_;
  Keyboard& keyboard_;
  int row_ = 1;
  int column_ = 1;
  // The typed line's start on the live displays, moved up as the screen scrolls.
  int typed_row_ = 1;
  int typed_column_ = 1;
  // The transcript column where the typed line starts.
  int typed_start_column_ = 1;
};

}  // namespace talvorx

#endif  // TALVORX_CONSOLE_CONSOLE_H_
