#include "web/thresholds.h"

#include <charconv>

namespace talvorx {

bool IsAcceptThreshold(double value) { return value > 0.0 && value <= 1.0; }

bool IsAtypicalThreshold(double value) { return value >= 0.0 && value < 1.0; }

std::optional<double> ReadThresholdText(std::string_view text) {
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

std::string AcceptFault() { return "accept takes a score above 0 and at most 1"; }

std::string AtypicalFault() { return "atypical takes a typicality from 0 to below 1"; }

}  // namespace talvorx
