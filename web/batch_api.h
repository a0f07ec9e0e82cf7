// BatchApi answers POST /api/identify/batch?database=ID (and optionally &accept=P&atypical=T): a
// text/plain body of isolate lines as identify reads them, answered as JSON Lines in their
// order, each isolate the record identify --format json writes, each line that does not fit
// {"line": N, "error": "..."}. The lines are scored on a batch thread and sent as they are
// scored.
#ifndef TALVORX_WEB_BATCH_API_H_
#define TALVORX_WEB_BATCH_API_H_

#include <string>

#include "web/batch_stream.h"
#include "web/batch_workers.h"
#include "web/http_exchange.h"
#include "web/served_databases.h"

namespace talvorx {

class BatchApi {
 public:
  // databases and workers must outlive the API.
  BatchApi(const ServedDatabases& databases, BatchWorkers& workers);

  // The query is checked at the head, and a batch thread held for the body: 503 when every one
  // is scoring a batch.
  Admission Admit(const RequestHead& head);

 private:
  const ServedDatabases& databases_;
  BatchWorkers& workers_;
};

// Scores every line of body into stream, then finishes it; stops early when the stream takes no
// more.
void ScoreBatch(const ServedDatabase& database, const VerdictThresholds& thresholds,
                const std::string& body, BatchStream& stream);

}  // namespace talvorx

#endif  // TALVORX_WEB_BATCH_API_H_
