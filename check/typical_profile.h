// A species' typical isolate as the check forms it: "+" where its value is above 5, "-" where it
// is below, not done where it is exactly 5 (50 %, which tables also write for no data).
#ifndef TALVORX_CHECK_TYPICAL_PROFILE_H_
#define TALVORX_CHECK_TYPICAL_PROFILE_H_

#include "db/group_database.h"
#include "db/probability_scale.h"
#include "ident/isolate_results.h"

namespace talvorx {

// The result a species' typical isolate has on a test of value P: the more probable one, none
// when P is exactly half the scale.
constexpr Result TypicalResult(float value) {
  if (value == kHalfScale) return Result::kNotDone;
  return value > kHalfScale ? Result::kPositive : Result::kNegative;
}

// The typical isolate of species (from 1) into *typical, one result a test.
inline void FormTypicalProfile(const GroupDatabase& database, int species,
                               IsolateResults* typical) {
  typical->results.resize(static_cast<size_t>(database.test_count));
  for (int j = 1; j <= database.test_count; ++j) {
    typical->results[static_cast<size_t>(j - 1)] =
        TypicalResult(database.probabilities.Get(species, j));
  }
}

}  // namespace talvorx

#endif  // TALVORX_CHECK_TYPICAL_PROFILE_H_
