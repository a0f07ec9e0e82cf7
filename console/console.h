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

// A text for Print that is looked at once, when it is made, so that printing it again and again
// (a screen drawn on every run) neither checks nor counts its characters again.
class CheckedText {
 public:
  explicit CheckedText(std::string text);

  const std::string& text() const { return text_; }
  // Whether every character shows as itself and the text fits on one row.
  bool fits_a_row() const { return fits_a_row_; }
  size_t characters() const { return characters_; }

 private:
  std::string text_;
  size_t characters_ = 0;
  bool fits_a_row_ = false;
};

class Console {
 public:
  static constexpr int kColumns = screen::kColumns;
  static constexpr int kRows = screen::kRows;
  static constexpr int kScrollRows = screen::kScrollRows;

  Console(Display& display, Keyboard& keyboard);
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Adds a display that receives everything written from now on (the print echo). Whether it is
  // live is asked once, here.
  void AddDisplay(Display* display);
  void RemoveDisplay(Display* display);

  // Output. Print writes one item under the fit rule: an item longer than what is left of the
  // line starts on the next line, unless the cursor is at column 1.
  void Print(std::string_view text);
  void Print(const CheckedText& text);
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
  // Waits for any key (one or two characters) that answers on its own and returns it.
  std::string WaitKey();
  // Waits for the next key of a line being typed.
  std::string WaitTypedKey();
  // Waits for a key; returns its character, or the character 0 for a key without one.
  std::string ReadKeyChar();

  // The cursor. Column 81 means the row is full: the next character goes to the next row.
  int row() const { return cursor_.row; }
  int column() const { return cursor_.column; }

  // The typed-line editor shows its line through these three calls. BeginTypedLine remembers
  // where the line starts (the cursor). ShowTypedLine repaints, on the live displays only, the
  // glyphs from index `from` up to `to`, blanks out what is left of a line that was `old_count`
  // glyphs long, and puts the cursor before glyph `cursor`. CommitTypedLine hands the finished
  // line to every display and leaves the cursor behind it. Between BeginTypedLine and
  // CommitTypedLine nothing else is written.
  void BeginTypedLine();
  void ShowTypedLine(const std::vector<Glyph>& glyphs, size_t from, size_t to, size_t old_count,
                     size_t cursor);
  void CommitTypedLine(const std::vector<Glyph>& glyphs);

 private:
  enum class Target { kAll, kLive, kTranscripts };
  // A cell of the screen; column 81 stands behind a full row. Held and passed by value.
  struct Position {
    int row;
    int column;
  };

  const std::vector<Display*>& Displays(Target target) const;
  void Flush();
  // These write at `at` on the target displays, wrapping past column 80, and return where the
  // cursor stands then. NewLine moves to the next row; PutGlyph writes one safe glyph.
  Position NewLine(Target target, Position at);
  Position PutGlyph(std::string_view glyph, Target target, Position at);
  Position PutGlyphs(const Glyph* glyphs, size_t count, Target target, Position at);
  // Writes text that is safe to show, `characters` characters that fit on the cursor's row, on
  // every display at the console's cursor.
  void PutSafeText(std::string_view text, size_t characters);
  // Prints, under the fit rule, text of `characters` characters that show as themselves, at
  // most a row of them.
  void PrintRowPart(std::string_view text, size_t characters);
  // Writes count blanks at the console's cursor.
  void PutBlanks(int count);
  // Where glyph `index` of the typed line stands on the live displays: row 25 for the glyph that
  // would begin a new row below a line filling row 24 (the screen has not scrolled for it yet).
  Position TypedPosition(size_t index) const;
  // Moves the live displays' cursor, unless it stands there already.
  void MoveLiveCursor(Position to);

  std::vector<Display*> displays_;
  // The same displays, live ones and transcripts apart, and apart from these the transcripts
  // whose terminal echoes the typed lines.
  std::vector<Display*> live_displays_;
  std::vector<Display*> transcripts_;
  std::vector<Display*> echoed_transcripts_;
  Keyboard& keyboard_;
  Position cursor_{1, 1};
  // The typed line's start on the live displays, moved up as the screen scrolls.
  Position typed_start_{1, 1};
  // The transcript column where the typed line starts.
  int typed_start_column_ = 1;
  // Where the typed line left the live displays' cursor; row 0 when that is not known.
  Position live_cursor_{0, 0};
};

}  // namespace talvorx

#endif  // TALVORX_CONSOLE_CONSOLE_H_
