// Display is where the console's output lands: a terminal, the plain transcript of scripted
// mode or of the print echo, or a screen in memory for tests.
#ifndef TALVORX_CONSOLE_DISPLAY_H_
#define TALVORX_CONSOLE_DISPLAY_H_

#include <cstddef>
#include <string_view>

#include "console/glyph.h"

namespace talvorx {

class Display {
 public:
  virtual ~Display() = default;

  // Writes one character at the cursor and moves the cursor right. The glyph is UTF-8 text of one
  // character that is safe to show; the console never writes past column 80.
  virtual void PutGlyph(std::string_view glyph) = 0;
  // Writes glyphs one after the other on the cursor's row, as PutGlyph does each of them; the
  // console never writes past column 80.
  virtual void PutGlyphs(const Glyph* glyphs, size_t count) {
    for (size_t k = 0; k < count; ++k) PutGlyph(glyphs[k].text());
  }
  // Writes text of `characters` characters that are safe to show, one cell each, on the
  // cursor's row, as PutGlyph does each of them; the console never writes past column 80.
  virtual void PutSafeText(std::string_view text, size_t characters) {
    (void)characters;
    for (size_t pos = 0; pos < text.size();) {
      const size_t length = static_cast<size_t>(CharacterLength(text, pos));
      PutGlyph(text.substr(pos, length));
      pos += length;
    }
  }
  // Moves to column 1 of the next row; on row 24 rows 1 to 24 scroll up and the cursor stays on 24.
  virtual void NewLine() = 0;
  // Puts the cursor at a row (1..25) and column (1..80) without writing.
  virtual void MoveCursor(int row, int column) = 0;
  // Blanks all rows; the cursor goes to row 1, column 1.
  virtual void Clear() = 0;
  virtual void Bell() = 0;
  virtual void SetCursorVisible(bool visible) = 0;
  // Sends whatever is buffered; called before every wait for a key.
  virtual void Flush() {}

  // A live display shows a typed line while it is edited; a transcript receives only the finished
  // line, as it stands when Enter is pressed.
  virtual bool IsLive() const = 0;
  // True for a transcript written to the terminal the keys are typed on as lines: the terminal
  // (or the editor around it) shows each typed line and its line break itself. Such a display
  // receives EchoedTypedLine in place of the finished line.
  virtual bool EchoesTypedLines() const { return false; }
  // A typed line and its line break were shown by the terminal's echo.
  virtual void EchoedTypedLine() {}
};

}  // namespace talvorx

#endif  // TALVORX_CONSOLE_DISPLAY_H_
