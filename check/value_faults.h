// The check's rules for the size of a value of the probability file: one at or beyond the ends
// of the scale leaves a logarithm undefined, one outside the usable scale the edition rules on.
#ifndef TALVORX_CHECK_VALUE_FAULTS_H_
#define TALVORX_CHECK_VALUE_FAULTS_H_

#include <optional>

#include "check/database_check.h"
#include "db/file_item_reader.h"
#include "edition/edition.h"

namespace talvorx {

// The finding for a fault of a value's size (kOffScale, kOutsideUsableScale) met at index among
// the values the counts need (from 0, test_count a species); none for a fault of another kind.
// Off the scale is always an error; outside the usable scale an error in the edition that checks
// own databases' values, a warning in the other.
std::optional<Finding> ValueSizeFinding(const Fault& fault, Edition edition, size_t index,
                                        int test_count);

}  // namespace talvorx

#endif  // TALVORX_CHECK_VALUE_FAULTS_H_
