// A text from data (a cell, an item, a name) as a message quotes it: fit for a terminal, and short
// enough that no cell of ten million characters floods the message.
#ifndef TALVORX_TEXT_MESSAGE_EXCERPT_H_
#define TALVORX_TEXT_MESSAGE_EXCERPT_H_

#include <string>
#include <string_view>

namespace talvorx {

// The most characters of a text a message quotes.
inline constexpr int kMessageExcerptCharacters = 60;

// The first kMessageExcerptCharacters characters of text as SafeText shows them (control
// characters as "?"), then "…" when text is longer.
std::string MessageExcerpt(std::string_view text);

}  // namespace talvorx

#endif  // TALVORX_TEXT_MESSAGE_EXCERPT_H_
