// The blanks that stand around a name, a strain, a cell or a result: spaces and tabs, and the
// text without them. A strain, a species and a table's cell are trimmed so alike.
#ifndef TALVORX_TEXT_BLANKS_H_
#define TALVORX_TEXT_BLANKS_H_

#include <string_view>

namespace talvorx {

inline constexpr std::string_view kBlanks = " \t";

// text without the spaces and tabs at its start and its end.
inline std::string_view WithoutBlanksAround(std::string_view text) {
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace talvorx

#endif  // TALVORX_TEXT_BLANKS_H_
