/*
 * Looks at the first byte only, after ruling out an empty text.
 */
#include "text/formula_guard.h"

namespace talvorx {

bool BeginsAsFormula(std::string_view text) {
  return !text.empty() && std::string_view("=+-@").find(text.front()) != std::string_view::npos;
}

}  // namespace talvorx
