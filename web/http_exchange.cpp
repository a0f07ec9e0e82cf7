/*
 * Looks up headers and query arguments by scanning the lists in order; the views returned point
 * into the RequestHead's strings and are valid only while those are.
 */
#include "web/http_exchange.h"

#include "text/ascii.h"

namespace talvorx {

std::vector<std::string_view> RequestHead::HeaderValues(std::string_view name) const {
  std::vector<std::string_view> values;
  for (const auto& [key, value] : headers) {
    if (SameIgnoringAsciiCase(key, name)) values.push_back(value);
  }
  return values;
}

std::optional<std::string_view> RequestHead::QueryValue(std::string_view name) const {
  for (const auto& [key, value] : query) {
    // Argument names, unlike header names, match in exact case.
    if (key == name) return value;
  }
  return std::nullopt;
}

}  // namespace talvorx
