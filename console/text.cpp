#include "console/text.h"

#include <cstdint>
#include <cstring>

namespace talvorx {

namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Decodes the character at text[pos]; returns its code point, or -1 when the bytes there are
// not valid UTF-8 (overlong forms, surrogates and values above U+10FFFF included).
long DecodeAt(std::string_view text, size_t pos, int* length) {
  const unsigned char lead = static_cast<unsigned char>(text[pos]);
  *length = 1;
  if (lead < 0x80) return lead;
  int extra;
  long code;
  long minimum;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, code = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, code = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, code = lead & 0x07, minimum = 0x10000;
  } else {
    return -1;
  }
  if (pos + extra >= text.size()) return -1;
  for (int k = 1; k <= extra; ++k) {
    const unsigned char byte = static_cast<unsigned char>(text[pos + k]);
    if (!IsContinuation(byte)) return -1;
    code = (code << 6) | (byte & 0x3F);
  }
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return -1;
  *length = extra + 1;
  return code;
}

// Eight bytes of text at a time, for the loops over long runs of ASCII.
uint64_t WordAt(std::string_view text, size_t pos) {
  uint64_t word;
  std::memcpy(&word, text.data() + pos, sizeof word);
  return word;
}

constexpr uint64_t kEveryByte = 0x0101010101010101;
constexpr uint64_t kHighBits = 0x8080808080808080;

// True when all eight bytes are printable ASCII: none has its high bit set, none lies below 0x20
// (taking 0x20 away would set it) and none is 0x7F (adding 1 would set it).
bool AllPlain(uint64_t word) {
  return ((word | (word - 0x20 * kEveryByte) | (word + kEveryByte)) & kHighBits) == 0;
}

}  // namespace

int CharacterLength(std::string_view text, size_t pos) {
  int length;
  DecodeAt(text, pos, &length);
  return length;
}

size_t PlainPrefixLength(std::string_view text) {
  size_t length = 0;
  while (length + 8 <= text.size() && AllPlain(WordAt(text, length))) length += 8;
  while (length < text.size() && static_cast<unsigned char>(text[length] - 0x20) < 0x5F) ++length;
  return length;
}

std::vector<std::string> SplitCharacters(std::string_view text) {
  std::vector<std::string> characters;
  for (size_t pos = 0; pos < text.size();) {
    const int length = CharacterLength(text, pos);
    characters.emplace_back(text.substr(pos, length));
    pos += length;
  }
  return characters;
}

int CharacterCount(std::string_view text) {
  int count = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    if (pos + 8 <= text.size() && (WordAt(text, pos) & kHighBits) == 0) {
      pos += 8;  // eight ASCII characters
      count += 8;
    } else {
      pos += static_cast<unsigned char>(text[pos]) < 0x80 ? 1 : CharacterLength(text, pos);
      ++count;
    }
  }
  return count;
}

std::string FirstCharacters(std::string_view text, int n) {
  size_t pos = 0;
  for (int k = 0; k < n && pos < text.size(); ++k) pos += CharacterLength(text, pos);
  return std::string(text.substr(0, pos));
}

bool IsValidUtf8(std::string_view text) {
  for (size_t pos = 0; pos < text.size();) {
    int length;
    if (DecodeAt(text, pos, &length) < 0) return false;
    pos += length;
  }
  return true;
}

std::string SafeGlyph(std::string_view character) {
  if (character.empty()) return "?";
  int length;
  const long code = DecodeAt(character, 0, &length);
  if (code < 0 || static_cast<size_t>(length) != character.size()) return "\xEF\xBF\xBD";
  if (code < 0x20 || code == 0x7F || (code >= 0x80 && code < 0xA0)) return "?";
  return std::string(character);
}

}  // namespace talvorx
