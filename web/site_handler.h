// SiteHandler is the whole site the server answers: the page and its files, the API, and the
// checks every request passes first, in this order: one Host of a name this server answers to
// (400, 421), a known path (404) and method (405, with Allow), for a POST an Origin of this
// server if any (403) and a body of a stated length within the limit (411, 413).
#ifndef TALVORX_WEB_SITE_HANDLER_H_
#define TALVORX_WEB_SITE_HANDLER_H_

#include "edition/edition.h"
#include "web/batch_api.h"
#include "web/batch_workers.h"
#include "web/databases_api.h"
#include "web/host_rule.h"
#include "web/http_exchange.h"
#include "web/identify_api.h"
#include "web/served_databases.h"

namespace talvorx {

class SiteHandler : public RequestHandler {
 public:
  // databases and workers must outlive the handler.
  SiteHandler(const ServedDatabases& databases, Edition edition, HostRule host_rule,
              BatchWorkers& workers);

  Admission Admit(const RequestHead& head) override;

 private:
  HostRule host_rule_;
  DatabasesApi databases_api_;
  IdentifyApi identify_api_;
  BatchApi batch_api_;
  const std::string favicon_;
};

}  // namespace talvorx

#endif  // TALVORX_WEB_SITE_HANDLER_H_
