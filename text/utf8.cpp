#include "text/utf8.h"

#include <bit>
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

// The high bit of every byte that is not printable ASCII: one with its high bit set already,
// one below 0x20 (taking 0x20 away sets it) or 0x7F (adding 1 sets it). A borrow or carry
// reaches only the bytes after the first one marked, so that one is marked exactly.
uint64_t NotPlainBytes(uint64_t word) {
  return (word | (word - 0x20 * kEveryByte) | (word + kEveryByte)) & kHighBits;
}

// The index, from 0, of the first byte in text order whose high bit is set in marks (not 0).
size_t FirstMarkedByte(uint64_t marks) {
  if constexpr (std::endian::native == std::endian::little) {
    return static_cast<size_t>(std::countr_zero(marks)) / 8;
  } else {
    return static_cast<size_t>(std::countl_zero(marks)) / 8;
  }
}

}  // namespace

int CharacterLength(std::string_view text, size_t pos) {
  int length;
  DecodeAt(text, pos, &length);
  return length;
}

size_t PlainPrefixLength(std::string_view text) {
  // Eight bytes at a time; the last few with blanks standing in for the bytes past the end, so
  // that no byte is looked at on its own.
  size_t length = 0;
  for (; length + 8 <= text.size(); length += 8) {
    const uint64_t marks = NotPlainBytes(WordAt(text, length));
    if (marks != 0) return length + FirstMarkedByte(marks);
  }
  if (length == text.size()) return length;
  uint64_t word = 0x20 * kEveryByte;
  std::memcpy(&word, text.data() + length, text.size() - length);
  const uint64_t marks = NotPlainBytes(word);
  return marks == 0 ? text.size() : length + FirstMarkedByte(marks);
}

SafePrefix SafePrefixOf(std::string_view text, size_t max_characters) {
  size_t pos = 0;
  size_t count = 0;
  while (pos < text.size() && count < max_characters) {
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      const size_t plain = PlainPrefixLength(text.substr(pos, max_characters - count));
      if (plain == 0) break;  // a control character
      pos += plain;
      count += plain;
      continue;
    }
    int length;
    const long code = DecodeAt(text, pos, &length);
    if (code < 0 || IsControlCharacter(static_cast<char32_t>(code))) break;
    pos += static_cast<size_t>(length);
    ++count;
  }
  return SafePrefix{pos, count};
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

bool HoldsControlCharacter(std::string_view text) {
  for (size_t pos = PlainPrefixLength(text); pos < text.size();) {
    int length;
    const long code = DecodeAt(text, pos, &length);
    if (code >= 0 && IsControlCharacter(static_cast<char32_t>(code))) return true;
    pos += static_cast<size_t>(length);
  }
  return false;
}

std::string_view SafeGlyph(std::string_view character) {
  if (character.empty()) return "?";
  int length;
  const long code = DecodeAt(character, 0, &length);
  if (code < 0 || static_cast<size_t>(length) != character.size()) return "\xEF\xBF\xBD";
  if (IsControlCharacter(static_cast<char32_t>(code))) return "?";
  return character;
}

std::string SafeText(std::string_view text) {
  const size_t plain = PlainPrefixLength(text);
  if (plain == text.size()) return std::string(text);
  std::string safe(text.substr(0, plain));
  for (size_t pos = plain; pos < text.size();) {
    const size_t length = static_cast<size_t>(CharacterLength(text, pos));
    safe += SafeGlyph(text.substr(pos, length));
    pos += length;
  }
  return safe;
}

}  // namespace talvorx
