// An isolate, its strain and its results, and the line of an isolate file that holds one:
// "STRAIN,RESULTS", split at the last comma, one "+", "-" or "0" per test (blanks allowed).
#ifndef TALVORX_IDENT_ISOLATE_LINES_H_
#define TALVORX_IDENT_ISOLATE_LINES_H_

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

}  // namespace talvorx

#endif  // TALVORX_IDENT_ISOLATE_LINES_H_
