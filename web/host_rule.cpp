/*
 * Splits a Host value into a name and a port and checks both against the lists built once in the
 * constructor; an Origin is compared with the request's own Host text instead.
 */
#include "web/host_rule.h"

#include <algorithm>

#include "text/ascii.h"

namespace talvorx {

HostRule::HostRule(const ListenAddress& bound, int port, std::vector<std::string> extra_names)
    : names_{"localhost", "127.0.0.1", "[::1]"}, port_(std::to_string(port)) {
  if (!bound.wildcard) names_.push_back(bound.host_text);
  names_.insert(names_.end(), extra_names.begin(), extra_names.end());
}

bool HostRule::AllowsHost(std::string_view host) const {
  // The name ends at the colon before the port; an IPv6 address holds colons of its own, within
  // its brackets.
  const size_t name_end = host.starts_with('[') ? host.find(']') + 1 : host.find(':');
  // A '[' without its ']' gives npos + 1, which is 0, so the name is empty and the rest starts
  // with '[': refused below. Without a colon the end is npos, and min makes the whole host the
  // name.
  std::string_view name = host.substr(0, std::min(name_end, host.size()));
  const std::string_view rest = host.substr(name.size());
  if (rest.empty()) {
    if (port_ != "80") return false;
  } else if (rest.substr(0, 1) != ":" || rest.substr(1) != port_) {
    return false;
  }
  // An empty name, as in ":8080", gets this far and matches nothing.
  return std::any_of(names_.begin(), names_.end(), [name](const std::string& allowed) {
    return SameIgnoringAsciiCase(name, allowed);
  });
}

bool HostRule::AllowsOrigin(std::string_view origin, std::string_view host) {
  constexpr std::string_view kScheme = "http://";
  return origin.size() == kScheme.size() + host.size() &&
         SameIgnoringAsciiCase(origin.substr(0, kScheme.size()), kScheme) &&
         SameIgnoringAsciiCase(origin.substr(kScheme.size()), host);
}

}  // namespace talvorx
