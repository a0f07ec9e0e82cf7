// The two editions built from this source tree: TALVORX2 and the earlier TALVORX.
// Each program fixes its edition when it is built (app/main.cpp); nothing switches it at run time.
#ifndef TALVORX_EDITION_EDITION_H_
#define TALVORX_EDITION_EDITION_H_

#include <iosfwd>

namespace talvorx {

enum class Edition {
  kTalvorx2,  // the current edition, with the perfect score
  kTalvorx,   // the earlier edition: identification score only
};

// The earlier edition has no perfect score (the report's third column, csv and json included) and
// does not test the values of a user's own probability file; its report layout lives in
// edition/report_layout.h.
constexpr bool HasPerfectScore(Edition edition) { return edition == Edition::kTalvorx2; }
constexpr bool ChecksOwnDatabaseValues(Edition edition) { return edition == Edition::kTalvorx2; }
// The name of the edition's program, as its messages on standard error begin.
constexpr const char* ProgramName(Edition edition) {
  return edition == Edition::kTalvorx2 ? "talvorx2" : "talvorx";
}

// Writes "Talvorx2" or "Talvorx", the names parameterised tests take their editions by.
void PrintTo(Edition edition, std::ostream* out);

}  // namespace talvorx

#endif  // TALVORX_EDITION_EDITION_H_
