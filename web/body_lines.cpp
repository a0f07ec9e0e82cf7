/*
 * Cuts a text into numbered lines without copying: each line is a view into the caller's text, and
 * rest_ is what is still unread.
 */
#include "web/body_lines.h"

#include "text/byte_order_mark.h"

namespace talvorx {

BodyLines::BodyLines(std::string_view text) : rest_(WithoutByteOrderMark(text)) {}

std::optional<BodyLine> BodyLines::Next() {
  if (rest_.empty()) return std::nullopt;
  const size_t end = rest_.find_first_of("\r\n");
  BodyLine line;
  line.number = ++number_;
  line.text = rest_.substr(0, end);
  line.too_long = line.text.size() > kLongestBodyLine;
  if (end == std::string_view::npos) {
    rest_ = {};
  } else {
    // CR LF is one line end: from "a\r\nb" three characters are dropped, from "a\rb" two.
    const bool cr_lf = rest_[end] == '\r' && end + 1 < rest_.size() && rest_[end + 1] == '\n';
    rest_.remove_prefix(end + (cr_lf ? 2 : 1));
  }
  return line;
}

}  // namespace talvorx
