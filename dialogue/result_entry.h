// Entry of the isolate's results: the three questions of an identification, then one result per
// test, either test by test (horizontal form) or all on one line under vertical headings.
#ifndef TALVORX_DIALOGUE_RESULT_ENTRY_H_
#define TALVORX_DIALOGUE_RESULT_ENTRY_H_

#include <string>

#include "console/console.h"
#include "db/group_database.h"
#include "ident/isolate_results.h"

namespace talvorx {

// The answers that hold for one identification.
struct SessionOptions {
  bool evaluate_missing_tests = false;  // yes to the first question
  bool vertical_entry = false;          // yes to the second: all results on one line
  std::string strain_number;            // kept for the identification, shown nowhere
};

// The most tests one typed line can hold; a group with more is always entered test by test.
inline constexpr int kMostTestsOnOneLine = 255;

// Asks the three questions into *options and fills *results with T results, each typed as "+",
// "-" or "0" and asked again until it is one of them.
void EnterResults(Console& console, const GroupDatabase& database, IsolateResults* results,
                  SessionOptions* options);

}  // namespace talvorx

#endif  // TALVORX_DIALOGUE_RESULT_ENTRY_H_
