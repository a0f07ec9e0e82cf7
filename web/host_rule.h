// HostRule decides which Host headers and which Origins the server answers: only the names this
// machine's own pages use, so that a page of another site whose name was rebound to this
// address, or that posts to it from the browser, is refused.
#ifndef TALVORX_WEB_HOST_RULE_H_
#define TALVORX_WEB_HOST_RULE_H_

#include <string>
#include <string_view>
#include <vector>

#include "web/listen_address.h"

namespace talvorx {

class HostRule {
 public:
  // The names answered: localhost, 127.0.0.1 and [::1], the bound address unless it is a
  // wildcard, and the extra names (lower case, IPv6 in brackets); each with the port, which may
  // be left out when it is 80.
  HostRule(const ListenAddress& bound, int port, std::vector<std::string> extra_names);

  // host is the Host header's value as sent. Names match in any letter case.
  bool AllowsHost(std::string_view host) const;

  // A request may come from a page of this server only: origin must be "http://" followed by
  // the request's host (which AllowsHost has let in), in any letter case.
  static bool AllowsOrigin(std::string_view origin, std::string_view host);

 private:
  std::vector<std::string> names_;
  std::string port_;
};

}  // namespace talvorx

#endif  // TALVORX_WEB_HOST_RULE_H_
