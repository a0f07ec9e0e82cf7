// The verdict's two thresholds as a client of the server gives them, held to the bounds that
// identify holds --accept and --atypical to: accept above 0 and at most 1, atypical from 0 to
// below 1.
#ifndef TALVORX_WEB_THRESHOLDS_H_
#define TALVORX_WEB_THRESHOLDS_H_

#include <optional>
#include <string>
#include <string_view>

#include "ident/verdict.h"

namespace talvorx {

bool IsAcceptThreshold(double value);
bool IsAtypicalThreshold(double value);

// A plain decimal number without blanks or exponent ("0.99", "1"), as identify reads its
// thresholds; none for any other text.
std::optional<double> ReadThresholdText(std::string_view text);

// What is wrong with a threshold, named by its member: "accept takes a score above 0 and at
// most 1".
std::string AcceptFault();
std::string AtypicalFault();

}  // namespace talvorx

#endif  // TALVORX_WEB_THRESHOLDS_H_
