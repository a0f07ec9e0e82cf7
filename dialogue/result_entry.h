// Entry of the isolate's results: the three questions of an identification, then one result per
// test, either test by test (horizontal form) or all on one line under vertical headings.
#ifndef TALVORX_DIALOGUE_RESULT_ENTRY_H_
#define TALVORX_DIALOGUE_RESULT_ENTRY_H_

#include "console/console.h"
#include "db/group_database.h"
#include "ident/isolate_results.h"

namespace talvorx {

// The most tests one typed line can hold; a group with more is always entered test by test.
inline constexpr int kMostTestsOnOneLine = 255;

// Asks the three questions into *options and fills *results with T valid results ("+", "-" or
// "0"), asking again until each one is valid.
void EnterResults(Console& console, const GroupDatabase& database, IsolateResults* results,
                  SessionOptions* options);

}  // namespace talvorx

#endif  // TALVORX_DIALOGUE_RESULT_ENTRY_H_
