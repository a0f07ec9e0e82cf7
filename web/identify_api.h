// IdentifyApi answers POST /api/identify: one isolate as JSON, {"database": ID, "strain": "...",
// "results": "++-0..." or ["+", "-", "0", ...], "accept": P, "atypical": T, "next": N, "prior":
// NAME}, the last four optional. The answer is the very line identify --format json writes for
// that isolate with those thresholds, --next N and --prior with the file served as NAME. It runs
// on the server's thread only.
#ifndef TALVORX_WEB_IDENTIFY_API_H_
#define TALVORX_WEB_IDENTIFY_API_H_

#include <map>
#include <memory>
#include <string>

#include "web/core_calls.h"
#include "web/http_exchange.h"
#include "web/served_databases.h"

namespace talvorx {

class IdentifyApi {
 public:
  // databases must outlive the API.
  explicit IdentifyApi(const ServedDatabases& databases);

  // body is the request's whole body.
  Response Answer(const std::string& body);

 private:
  const ServedDatabases& databases_;
  // By database id: the records at the default thresholds, made at the first request.
  std::map<std::string, std::unique_ptr<RecordMaker>> default_makers_;
};

}  // namespace talvorx

#endif  // TALVORX_WEB_IDENTIFY_API_H_
