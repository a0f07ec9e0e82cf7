// Glyph is what one cell of the screen shows, held by value: the UTF-8 bytes of one character
// that is safe to show (at most four). A glyph without bytes shows as a blank.
#ifndef TALVORX_CONSOLE_GLYPH_H_
#define TALVORX_CONSOLE_GLYPH_H_

#include <array>
#include <cstring>
#include <string_view>

#include "text/utf8.h"

namespace talvorx {

struct Glyph {
  std::array<char, 4> bytes{};
  unsigned char size = 0;

  // The glyph of text that is already safe to show; more bytes than one character takes show
  // as U+FFFD.
  static Glyph OfSafe(std::string_view text) {
    if (text.size() > 4) text = "\xEF\xBF\xBD";
    Glyph glyph;
    std::memcpy(glyph.bytes.data(), text.data(), text.size());
    glyph.size = static_cast<unsigned char>(text.size());
    return glyph;
  }
  // What the screen shows for a typed character (see SafeGlyph).
  static Glyph Of(std::string_view character) {
    if (character.size() == 1 && character[0] >= 0x20 && character[0] < 0x7F) {
      return OfSafe(character);  // printable ASCII, the common case
    }
    return OfSafe(SafeGlyph(character));
  }

  std::string_view text() const {
    return size == 0 ? std::string_view(" ") : std::string_view(bytes.data(), size);
  }
};

}  // namespace talvorx

#endif  // TALVORX_CONSOLE_GLYPH_H_
