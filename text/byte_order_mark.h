// The UTF-8 byte order mark, which editors and spreadsheets put before a text to mark its
// encoding: the readers of every text file leave it out, and a name may not begin with it.
#ifndef TALVORX_TEXT_BYTE_ORDER_MARK_H_
#define TALVORX_TEXT_BYTE_ORDER_MARK_H_

#include <string_view>

namespace talvorx {

// U+FEFF in UTF-8.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

constexpr bool StartsWithByteOrderMark(std::string_view text) {
  return text.starts_with(kByteOrderMark);
}

// text without the byte order mark it starts with; text itself when it starts with none.
constexpr std::string_view WithoutByteOrderMark(std::string_view text) {
  if (StartsWithByteOrderMark(text)) text.remove_prefix(kByteOrderMark.size());
  return text;
}

}  // namespace talvorx

#endif  // TALVORX_TEXT_BYTE_ORDER_MARK_H_
