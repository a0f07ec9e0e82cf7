// The verdict's two thresholds as a client of the server gives them, held to the bounds that
// identify holds --accept and --atypical to: accept above 0 and at most 1, atypical from 0 to
// below 1, and read from a query's text as identify reads its options.
#ifndef TALVORX_WEB_THRESHOLDS_H_
#define TALVORX_WEB_THRESHOLDS_H_

#include <optional>
#include <string>
#include <string_view>

#include "ident/verdict.h"

namespace talvorx {

bool IsAcceptThreshold(double value);
bool IsAtypicalThreshold(double value);

// A number in decimal or scientific notation without blanks ("0.99", "1", "5e-4").
struct ThresholdText {
  std::optional<double> value;  // none for a text that is no such number
  // A number above 0 too small to be held, which would read as 0.
  bool too_small = false;
};
ThresholdText ReadThresholdText(std::string_view text);

// What is wrong with a threshold, named by its member: "accept takes a score above 0 and at
// most 1". With the text a query gave, ", not TEXT" follows, or what it reads as when it is too
// small to be held.
std::string AcceptFault();
std::string AtypicalFault();
std::string FaultWithText(const std::string& fault, std::string_view text,
                          const ThresholdText& read);

}  // namespace talvorx

#endif  // TALVORX_WEB_THRESHOLDS_H_
