/*
 * Folds and compares bytes by plain range checks, independent of the locale.
 */
#include "text/ascii.h"

namespace talvorx {

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  // Keeps b[k] within b below.
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k) {
    if (FoldAscii(a[k]) != FoldAscii(b[k])) return false;
  }
  return true;
}

}  // namespace talvorx
