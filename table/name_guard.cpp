#include "table/name_guard.h"

#include "text/formula_guard.h"

namespace talvorx {

namespace {

// Whether a name beginning with text needs the guard in front.
bool NeedsGuard(std::string_view text) {
  return BeginsAsFormula(text) || (!text.empty() && text.front() == kFormulaGuard);
}

}  // namespace

std::string GuardedName(std::string_view name) {
  std::string guarded;
  if (NeedsGuard(name)) guarded.push_back(kFormulaGuard);
  guarded.append(name);
  return guarded;
}

std::string_view UnguardedName(std::string_view cell) {
  if (!cell.empty() && cell.front() == kFormulaGuard && NeedsGuard(cell.substr(1))) {
    return cell.substr(1);
  }
  return cell;
}

}  // namespace talvorx
