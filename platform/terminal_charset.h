// How the terminal is sent characters beyond ASCII: as UTF-8, or, under a locale whose character
// set is not UTF-8, box lines from the terminal's line-drawing set and "?" for everything else.
#ifndef TALVORX_PLATFORM_TERMINAL_CHARSET_H_
#define TALVORX_PLATFORM_TERMINAL_CHARSET_H_

#include <string>
#include <string_view>

namespace talvorx {

enum class TerminalCharset { kUtf8, kLineDrawing };

// The character set of the user's locale (LC_CTYPE from the environment, which LC_ALL and LANG
// decide as usual). The program's own locale is left as it was, so numbers keep their point.
TerminalCharset LocaleCharset();

// Appends glyphs for the terminal, switching its line-drawing set (DEC special graphics,
// ESC ( 0) in and out as needed.
class GlyphEncoder {
 public:
  explicit GlyphEncoder(TerminalCharset charset) : charset_(charset) {}

  // Appends one glyph (UTF-8 text of one character).
  void Append(std::string_view glyph, std::string* out);
  // Switches back to the ordinary set if the line-drawing set is in use.
  void LeaveLineDrawing(std::string* out);
  // The terminal's sets were reset by other means.
  void Reset() { line_drawing_ = false; }

  TerminalCharset charset() const { return charset_; }

 private:
  TerminalCharset charset_;
  bool line_drawing_ = false;
};

}  // namespace talvorx

#endif  // TALVORX_PLATFORM_TERMINAL_CHARSET_H_
