// A text field of the csv records, guarded from a spreadsheet's formulas and quoted as RFC 4180
// has it: the isolate records and the evaluation's tables write their names through it.
#ifndef TALVORX_RECORD_CSV_FIELD_H_
#define TALVORX_RECORD_CSV_FIELD_H_

#include <string>
#include <string_view>

namespace talvorx {

// A text a spreadsheet would run as a formula, or that begins with a tab or a CR, gets a leading
// "'"; control characters show as "?" and bytes that are not UTF-8 as U+FFFD, as on the screen;
// then a field holding a comma or a quote is quoted, its quotes doubled.
std::string CsvField(std::string_view text);

}  // namespace talvorx

#endif  // TALVORX_RECORD_CSV_FIELD_H_
