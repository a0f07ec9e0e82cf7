/*
 * Builds the API's answers: ErrorResponse writes its message as JSON and passes it to
 * JsonResponse.
 */
#include "web/json_response.h"

#include <nlohmann/json.hpp>

namespace talvorx {

Response JsonResponse(int status, std::string body) {
  Response response;
  response.status = status;
  response.content_type = std::string(kJsonType);
  response.body = std::move(body);
  response.headers.emplace_back("Cache-Control", "no-store");
  return response;
}

Response ErrorResponse(int status, std::string_view message) {
  const nlohmann::ordered_json error = {{"error", std::string(message)}};
  // Messages may quote the request; bytes that are not UTF-8 are replaced, where the default
  // handler would throw.
  return JsonResponse(status,
                      error.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

}  // namespace talvorx
