// BodyLines reads the lines of a request body as identify reads those of an isolate file: a
// line ends at LF, CR LF or a CR alone, the last may lack its end, a UTF-8 byte order mark at
// the start is dropped, and a line longer than identify takes is named as such.
#ifndef TALVORX_WEB_BODY_LINES_H_
#define TALVORX_WEB_BODY_LINES_H_

#include <cstddef>
#include <optional>
#include <string_view>

namespace talvorx {

// The longest line identify reads, its line end aside.
inline constexpr size_t kLongestBodyLine = size_t{1} << 20;

struct BodyLine {
  std::string_view text;  // without its line end
  int number = 0;         // from 1
  bool too_long = false;  // longer than kLongestBodyLine
};

class BodyLines {
 public:
  // text must outlive the reader.
  explicit BodyLines(std::string_view text);

  // The next line; none after the last.
  std::optional<BodyLine> Next();

 private:
  std::string_view rest_;
  int number_ = 0;
};

}  // namespace talvorx

#endif  // TALVORX_WEB_BODY_LINES_H_
