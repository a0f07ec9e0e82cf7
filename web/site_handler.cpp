/*
 * Decides from a request's head alone what becomes of it. Admit runs the checks in order and the
 * first that fails gives the answer; a head that passes is matched to a route. Pages and database
 * queries are answered at once, an identify request becomes a pending one that is answered when
 * its body is in, and a batch is handed to the batch API with its head. FindRoute supplies both
 * the route and the methods it takes, so path and method are checked against one table.
 */
#include "web/site_handler.h"

#include <string_view>

#include "web/json_response.h"
#include "web/page_assets.h"
#include "web/server_limits.h"

namespace talvorx {

namespace {

enum class Route { kPage, kScript, kStyle, kIcon, kDatabases, kDatabase, kIdentify, kBatch };

// Ends in a slash, so it does not match "/api/databases", which has its own entry in the table.
constexpr std::string_view kDatabasePrefix = "/api/databases/";

struct RouteRule {
  std::string_view path;
  Route route;
  bool post;  // POST only; the others take GET and HEAD
};

constexpr RouteRule kRoutes[] = {
    {"/", Route::kPage, false},
    {"/page.js", Route::kScript, false},
    {"/page.css", Route::kStyle, false},
    {"/favicon.ico", Route::kIcon, false},
    {"/api/databases", Route::kDatabases, false},
    {"/api/identify", Route::kIdentify, true},
    {"/api/identify/batch", Route::kBatch, true},
};

// Exact paths win, then the prefix with something after it: "/api/databases/row-1" is a database,
// while "/api/databases/" alone finds nothing and gets a 404. The rule for the prefix is static
// because its address is returned.
const RouteRule* FindRoute(std::string_view path) {
  static constexpr RouteRule kDatabaseRule{kDatabasePrefix, Route::kDatabase, false};
  for (const RouteRule& rule : kRoutes) {
    if (rule.path == path) return &rule;
  }
  if (path.starts_with(kDatabasePrefix) && path.size() > kDatabasePrefix.size()) {
    return &kDatabaseRule;
  }
  return nullptr;
}

// Wraps an answer that needs no body; pending is left unset.
Admission Answer(Response response) {
  Admission admission;
  admission.answer = std::move(response);
  return admission;
}

Response PageFile(std::string_view type, std::string_view bytes) {
  Response response;
  response.content_type = std::string(type);
  response.body = std::string(bytes);
  // A browser may keep the file but must ask again before using it, so a page does not linger
  // after the server's copy changes.
  response.headers.emplace_back("Cache-Control", "no-cache");
  return response;
}

// A request the identify API answers once its body is in.
class IdentifyRequest : public PendingRequest {
 public:
  // Keeps a reference to the handler's own API, so a pending request must not outlive the
  // SiteHandler.
  explicit IdentifyRequest(IdentifyApi& api) : api_(api) {}
  Response Answer(std::string body) override { return api_.Answer(body); }

 private:
  IdentifyApi& api_;
};

// The checks of a body's length; none when it may be read.
std::optional<Response> RefusedBody(const RequestHead& head) {
  // A Transfer-Encoding is refused even beside a Content-Length, since the limit below is checked
  // against the stated length before any body is read.
  if (!head.HeaderValues("Transfer-Encoding").empty() || !head.content_length) {
    return ErrorResponse(411, "a request body needs a Content-Length");
  }
  // A body of exactly 8 MiB, 8388608 bytes, still passes; the shift by 20 turns the limit back
  // into the 8 of the message.
  if (*head.content_length > kBodyLimit) {
    return ErrorResponse(413,
                         "the body is longer than " + std::to_string(kBodyLimit >> 20) + " MiB");
  }
  return std::nullopt;
}

}  // namespace

SiteHandler::SiteHandler(const ServedDatabases& databases, Edition edition, HostRule host_rule,
                         BatchWorkers& workers)
    : host_rule_(std::move(host_rule)),
      databases_api_(databases, edition),
      identify_api_(databases),
      batch_api_(databases, workers),
      favicon_(FaviconBytes()) {}

Admission SiteHandler::Admit(const RequestHead& head) {
  const std::vector<std::string_view> hosts = head.HeaderValues("Host");
  // Past this check hosts has exactly one element, which the uses of hosts.front() below rely on.
  if (hosts.size() != 1) {
    return Answer(ErrorResponse(
        400, hosts.empty() ? "a request needs a Host header"
                           : "a request has one Host header, not " + std::to_string(hosts.size())));
  }
  if (!host_rule_.AllowsHost(hosts.front())) {
    return Answer(ErrorResponse(421, "this server does not answer to that host name"));
  }
  const RouteRule* rule = FindRoute(head.path);
  if (rule == nullptr) return Answer(ErrorResponse(404, "nothing here"));
  const bool takes_get = head.method == "GET" || head.method == "HEAD";
  // A POST route takes POST alone, so GET on "/api/identify" gets a 405 with "Allow: POST".
  if (rule->post ? head.method != "POST" : !takes_get) {
    Response refused = ErrorResponse(405, head.method + " is not answered here");
    refused.headers.emplace_back("Allow", rule->post ? "POST" : "GET, HEAD");
    return Answer(std::move(refused));
  }
  if (rule->post) {
    const std::vector<std::string_view> origins = head.HeaderValues("Origin");
    // No Origin at all passes, as clients other than browsers often send none; a single one is
    // judged against the Host, and two or more are refused.
    if (origins.size() > 1 ||
        (origins.size() == 1 && !HostRule::AllowsOrigin(origins.front(), hosts.front()))) {
      return Answer(ErrorResponse(403, "a request from another site's page is refused"));
    }
    if (std::optional<Response> refused = RefusedBody(head)) return Answer(std::move(*refused));
  }
  switch (rule->route) {
    case Route::kPage:
      return Answer(PageFile("text/html; charset=utf-8", PageHtml()));
    case Route::kScript:
      return Answer(PageFile("text/javascript; charset=utf-8", PageScript()));
    case Route::kStyle:
      return Answer(PageFile("text/css; charset=utf-8", PageStyle()));
    case Route::kIcon:
      return Answer(PageFile("image/x-icon", favicon_));
    case Route::kDatabases:
      return Answer(databases_api_.List());
    case Route::kDatabase:
      // FindRoute matched only paths longer than the prefix, so the id is never empty:
      // "/api/databases/row-1" gives "row-1".
      return Answer(databases_api_.One(head.path.substr(kDatabasePrefix.size())));
    case Route::kIdentify: {
      Admission admission;
      admission.pending = std::make_unique<IdentifyRequest>(identify_api_);
      return admission;
    }
    // Only a batch leaves the switch without returning, and so reaches the call below it.
    case Route::kBatch:
      break;
  }
  return batch_api_.Admit(head);
}

}  // namespace talvorx
