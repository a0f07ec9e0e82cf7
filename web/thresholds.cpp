#include "web/thresholds.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace talvorx {

bool IsAcceptThreshold(double value) { return value > 0.0 && value <= 1.0; }

bool IsAtypicalThreshold(double value) { return value >= 0.0 && value < 1.0; }

ThresholdText ReadThresholdText(std::string_view text) {
  ThresholdText read;
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::general);
  if (text.empty() || stop != end) return read;
  if (error == std::errc::result_out_of_range) {
    // Too large or too small for a double: the C library's reading tells them apart, infinity
    // for the one and 0 of the number's sign for the other.
    const double rounded = std::strtod(std::string(text).c_str(), nullptr);
    read.too_small = rounded == 0.0 && !std::signbit(rounded);
    return read;
  }
  if (error == std::errc()) read.value = value;
  return read;
}

std::string AcceptFault() { return "accept takes a score above 0 and at most 1"; }

std::string AtypicalFault() { return "atypical takes a typicality from 0 to below 1"; }

std::string FaultWithText(const std::string& fault, std::string_view text,
                          const ThresholdText& read) {
  if (read.too_small) {
    return fault + ", in decimal or scientific notation, not " + std::string(text) +
           ", which reads as 0";
  }
  return fault + ", not " + std::string(text);
}

}  // namespace talvorx
