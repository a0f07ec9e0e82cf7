#include "platform/terminal_charset.h"

#include <langinfo.h>

#include <clocale>
#include <string>

namespace talvorx {

namespace {

constexpr std::string_view kLineDrawingOn = "\x1b(0";
constexpr std::string_view kLineDrawingOff = "\x1b(B";

bool IsUtf8Name(std::string codeset) {
  for (char& c : codeset) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return codeset == "UTF-8" || codeset == "UTF8";
}

// The line-drawing character that stands for a box glyph, or 0. The line-drawing set has only
// single lines: double ones are drawn single.
char LineDrawingFor(std::string_view glyph) {
  static constexpr struct {
    std::string_view glyph;
    char drawn;
  } kBoxGlyphs[] = {
      {"\u2500", 'q'}, {"\u2550", 'q'},                                    // horizontal
      {"\u2502", 'x'}, {"\u2551", 'x'},                                    // vertical
      {"\u250C", 'l'}, {"\u2553", 'l'}, {"\u2554", 'l'}, {"\u2552", 'l'},  // top left
      {"\u2510", 'k'}, {"\u2556", 'k'}, {"\u2557", 'k'}, {"\u2555", 'k'},  // top right
      {"\u2514", 'm'}, {"\u2559", 'm'}, {"\u255A", 'm'}, {"\u2558", 'm'},  // bottom left
      {"\u2518", 'j'}, {"\u255C", 'j'}, {"\u255D", 'j'}, {"\u255B", 'j'},  // bottom right
  };
  for (const auto& box : kBoxGlyphs) {
    if (box.glyph == glyph) return box.drawn;
  }
  return 0;
}

}  // namespace

TerminalCharset LocaleCharset() {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string saved = current != nullptr ? current : "C";
  std::string codeset;
  if (std::setlocale(LC_CTYPE, "") != nullptr) {
    const char* name = nl_langinfo(CODESET);
    if (name != nullptr) codeset = name;
  }
  std::setlocale(LC_CTYPE, saved.c_str());
  return IsUtf8Name(codeset) ? TerminalCharset::kUtf8 : TerminalCharset::kLineDrawing;
}

void GlyphEncoder::Append(std::string_view glyph, std::string* out) {
  if (charset_ == TerminalCharset::kUtf8) {
    *out += glyph;
    return;
  }
  const char drawn = LineDrawingFor(glyph);
  if (drawn != 0) {
    if (!line_drawing_) *out += kLineDrawingOn;
    line_drawing_ = true;
    *out += drawn;
    return;
  }
  LeaveLineDrawing(out);
  const bool ascii = glyph.size() == 1 && static_cast<unsigned char>(glyph[0]) < 0x80;
  *out += ascii ? glyph : std::string_view("?");
}

void GlyphEncoder::LeaveLineDrawing(std::string* out) {
  if (!line_drawing_) return;
  *out += kLineDrawingOff;
  line_drawing_ = false;
}

}  // namespace talvorx
