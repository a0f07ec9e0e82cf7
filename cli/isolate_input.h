// IsolateInput reads the lines of one or more isolate files, all opened before the first line
// is read, one file after another as one input; each line is known by its file and number.
#ifndef TALVORX_CLI_ISOLATE_INPUT_H_
#define TALVORX_CLI_ISOLATE_INPUT_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace talvorx {

// An opened isolate file: the name its messages use and the descriptor it is read from, or,
// when fd is -1, text held in memory (which must stay alive while it is read).
struct IsolateSource {
  std::string name;
  int fd = -1;
  bool close_at_end = true;  // false for standard input
  std::string_view text;
};

enum class LineRead {
  kLine,     // *line holds the next line, without its line end
  kTooLong,  // the line held more than kLongestIsolateLine bytes; it was passed over
  kEnd,      // every file has ended
  kError,    // the file could not be read on; error() says why
};

// The longest line an isolate file may hold, its line end aside.
inline constexpr size_t kLongestIsolateLine = size_t{1} << 20;

class IsolateInput {
 public:
  explicit IsolateInput(std::vector<IsolateSource> sources);
  ~IsolateInput();
  IsolateInput(const IsolateInput&) = delete;
  IsolateInput& operator=(const IsolateInput&) = delete;

  // Lines end at LF, CR LF or a CR alone, also when a CR LF is split between two reads; a last
  // line may lack its line end. A UTF-8 byte order mark at the start of a file is dropped.
  LineRead NextLine(std::string* line);

  // The file and the number, from 1, of the line NextLine read last. A name may be kept by
  // reference for as long as the input lives: each stays where it is when the input moves on
  // to the next file, as the files are neither added nor removed once the input is made.
  const std::string& name() const;
  int line_number() const { return line_number_; }
  // The errno of the failed read; 0 when the file changed while it was read.
  int error() const { return error_; }
  // Why the file could not be read on, as a message says it: the system's words for error(),
  // or "changed while it was read" for a regular file that yielded less than it held past its
  // offset when the input was made (it was cut short meanwhile).
  std::string error_text() const;

 private:
  // Fills the buffer from the current file; false at its end or on a fault (see failed()). A
  // file whose end was met is not read again, so that a terminal needs only one end of input.
  bool Fill();
  bool failed() const { return error_ != 0 || changed_; }
  // Moves to the next file; false when there is none.
  bool NextSource();

  // Never resized after the constructor: name() hands out references to the names it holds.
  std::vector<IsolateSource> sources_;
  size_t source_ = 0;
  std::vector<char> buffer_;
  size_t begin_ = 0;
  size_t end_ = 0;
  int line_number_ = 0;
  bool at_file_start_ = true;
  bool after_cr_ = false;  // the last line ended at a CR: an LF right behind it belongs to it
  int error_ = 0;
  bool changed_ = false;  // a regular file ended before the bytes it held
  // What each regular file held past its offset when the input was made; -1 for any other.
  std::vector<long long> expected_bytes_;
  long long bytes_read_ = 0;  // from the current file
  bool source_ended_ = false;
};

}  // namespace talvorx

#endif  // TALVORX_CLI_ISOLATE_INPUT_H_
