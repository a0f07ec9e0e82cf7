// Reading the isolates of the command line: one a line, "STRAIN,RESULTS", split at the last
// comma, with one of "+", "-" or "0" per test of the database (blanks between them allowed).
#ifndef TALVORX_CLI_ISOLATE_LINES_H_
#define TALVORX_CLI_ISOLATE_LINES_H_

#include <istream>
#include <string>
#include <string_view>

#include "ident/isolate_results.h"

namespace talvorx {

struct Isolate {
  std::string strain;
  IsolateResults results;  // test_count entries
};

enum class LineKind {
  kIsolate,  // *isolate holds the line's isolate
  kSkipped,  // an empty line or a comment ("#" first)
  kFault,    // *fault says what is wrong
};

// One line without its line end (a CR before it is dropped here). Blanks around the strain are
// dropped.
LineKind ReadIsolateLine(std::string_view line, int test_count, Isolate* isolate,
                         std::string* fault);

// The lines of a stream, one after another; a UTF-8 byte order mark before the first is dropped.
class IsolateLineReader {
 public:
  // in must stay alive while the reader is in use.
  explicit IsolateLineReader(std::istream& in) : in_(in) {}

  // The next line, false at the end of the stream.
  bool NextLine(std::string* line);
  // The number of the line NextLine returned last, from 1.
  int line_number() const { return line_number_; }

 private:
  std::istream& in_;
  int line_number_ = 0;
};

}  // namespace talvorx

#endif  // TALVORX_CLI_ISOLATE_LINES_H_
