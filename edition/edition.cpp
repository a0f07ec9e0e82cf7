/*
 * Prints an edition by name for GoogleTest, which finds PrintTo by argument type.
 */
#include "edition/edition.h"

#include <ostream>

namespace talvorx {

void PrintTo(Edition edition, std::ostream* out) {
  *out << (edition == Edition::kTalvorx2 ? "Talvorx2" : "Talvorx");
}

}  // namespace talvorx
