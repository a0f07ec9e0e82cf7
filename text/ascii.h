// Letter case as the program ignores it in names: only the 26 ASCII letters have a case, every
// other byte (UTF-8 included) is compared as it is.
#ifndef TALVORX_TEXT_ASCII_H_
#define TALVORX_TEXT_ASCII_H_

#include <string_view>

namespace talvorx {

// c in lower case when it is an ASCII capital, else c itself.
char FoldAscii(char c);

// True when a and b have the same bytes once both are folded by FoldAscii.
bool SameIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace talvorx

#endif  // TALVORX_TEXT_ASCII_H_
