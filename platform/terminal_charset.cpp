#include "platform/terminal_charset.h"

#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace talvorx {

namespace {

constexpr std::string_view kLineDrawingOn = "\x1b(0";
constexpr std::string_view kLineDrawingOff = "\x1b(B";

std::string Upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

bool IsUtf8Name(const std::string& codeset) {
  const std::string name = Upper(codeset);
  return name == "UTF-8" || name == "UTF8";
}

// The locale name that decides LC_CTYPE, as the C library picks it from the environment.
std::string CharacterLocaleName() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return "C";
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
  bool utf8;
  if (std::setlocale(LC_CTYPE, "") != nullptr) {
    const char* codeset = nl_langinfo(CODESET);
    utf8 = codeset != nullptr && IsUtf8Name(codeset);
  } else {
    // A locale that is named but not installed: its name tells the character set.
    const std::string name = Upper(CharacterLocaleName());
    utf8 = name.find("UTF-8") != std::string::npos || name.find("UTF8") != std::string::npos;
  }
  std::setlocale(LC_CTYPE, saved.c_str());
  return utf8 ? TerminalCharset::kUtf8 : TerminalCharset::kLineDrawing;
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
