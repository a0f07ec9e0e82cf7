// Texts are UTF-8. These helpers count and cut them by characters as the screen shows them,
// one column per character; a byte that is not part of valid UTF-8 counts as one character.
#ifndef TALVORX_TEXT_UTF8_H_
#define TALVORX_TEXT_UTF8_H_

#include <string>
#include <string_view>
#include <vector>

namespace talvorx {

// Length in bytes of the character that starts at text[pos]: 1 to 4 for valid UTF-8, 1 for a
// byte that does not start a valid sequence.
int CharacterLength(std::string_view text, size_t pos);

// The number of bytes at the start of text that are printable ASCII (0x20 to 0x7E): characters
// that show as themselves, one byte each.
size_t PlainPrefixLength(std::string_view text);

// The longest start of text of at most max_characters characters each of which shows as itself
// (printable ASCII, or valid UTF-8 from U+00A0 on): its length in bytes and in characters.
struct SafePrefix {
  size_t bytes;
  size_t characters;
};
SafePrefix SafePrefixOf(std::string_view text, size_t max_characters);

std::vector<std::string> SplitCharacters(std::string_view text);
int CharacterCount(std::string_view text);
// The first n characters of text (all of it when it is shorter).
std::string FirstCharacters(std::string_view text, int n);
bool IsValidUtf8(std::string_view text);

// A control character: C0 (U+0000 to U+001F), DEL (U+007F) or C1 (U+0080 to U+009F), which a
// terminal takes for the start of a command (CSI, OSC and the like) rather than show. The one
// rule of what may reach a terminal: the screen, every writer, check and import go by it.
constexpr bool IsControlCharacter(char32_t code) {
  return code < 0x20 || code == 0x7F || (code >= 0x80 && code < 0xA0);
}
// Whether text holds a control character; a byte that is not valid UTF-8 is none.
bool HoldsControlCharacter(std::string_view text);

// What the screen shows for one character: the character itself when it is printable, "?" for
// a control character, U+FFFD for a byte that is not valid UTF-8. The result is the character's
// own text or a constant one.
std::string_view SafeGlyph(std::string_view character);
// text with every character as SafeGlyph shows it: fit to be written to a terminal.
std::string SafeText(std::string_view text);

}  // namespace talvorx

#endif  // TALVORX_TEXT_UTF8_H_
