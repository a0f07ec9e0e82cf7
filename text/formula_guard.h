// A spreadsheet runs a cell that begins with "=", "+", "-" or "@" as a formula. The fields written
// for a spreadsheet put kFormulaGuard in front of such a text, and the spreadsheet keeps it as
// text.
#ifndef TALVORX_TEXT_FORMULA_GUARD_H_
#define TALVORX_TEXT_FORMULA_GUARD_H_

#include <string_view>

namespace talvorx {

// The mark that makes a spreadsheet read the rest of a cell as text; it shows the cell without it.
inline constexpr char kFormulaGuard = '\'';

// Whether a spreadsheet would run text as a formula: it begins with "=", "+", "-" or "@".
bool BeginsAsFormula(std::string_view text);

}  // namespace talvorx

#endif  // TALVORX_TEXT_FORMULA_GUARD_H_
