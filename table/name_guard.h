// The names of an exported table are kept from a spreadsheet's formulas, and import takes the
// guard off again, so that a database exported and imported keeps its names.
#ifndef TALVORX_TABLE_NAME_GUARD_H_
#define TALVORX_TABLE_NAME_GUARD_H_

#include <string>
#include <string_view>

namespace talvorx {

// name with kFormulaGuard in front when it begins as a formula or with kFormulaGuard itself
// (which import would otherwise take off); else name as it stands.
std::string GuardedName(std::string_view name);

// The name a cell of the header's test names or of the first column holds: the cell without
// its first character when that is kFormulaGuard followed by a formula's first character or by
// kFormulaGuard; else the cell as it stands. A value cell keeps its guard.
std::string_view UnguardedName(std::string_view cell);

}  // namespace talvorx

#endif  // TALVORX_TABLE_NAME_GUARD_H_
