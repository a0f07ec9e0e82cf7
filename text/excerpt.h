// Excerpt is as much of a text from a file, a table or the user as a message quotes: the first
// sixty characters, then an ellipsis, so that a 10 MB item still gives a message of one line.
#ifndef TALVORX_TEXT_EXCERPT_H_
#define TALVORX_TEXT_EXCERPT_H_

#include <string>
#include <string_view>

namespace talvorx {

// The most characters of a text a message quotes.
inline constexpr int kExcerptCharacters = 60;
// What stands for the characters left out: U+2026, one character.
inline constexpr std::string_view kExcerptEllipsis = "\xE2\x80\xA6";

// text itself when it holds at most kExcerptCharacters characters; otherwise its first
// kExcerptCharacters characters followed by kExcerptEllipsis. Characters as CharacterCount
// counts them: a byte that is not valid UTF-8 is one.
std::string Excerpt(std::string_view text);

// The excerpt as SafeText shows it (control characters as "?"), for a message that goes to a
// terminal.
std::string SafeExcerpt(std::string_view text);

}  // namespace talvorx

#endif  // TALVORX_TEXT_EXCERPT_H_
