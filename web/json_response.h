// The JSON answers of the API: a body with its type and the header that keeps it out of every
// cache, and the error answer {"error": "..."} that every refusal gives.
#ifndef TALVORX_WEB_JSON_RESPONSE_H_
#define TALVORX_WEB_JSON_RESPONSE_H_

#include <string>
#include <string_view>

#include "web/http_exchange.h"

namespace talvorx {

inline constexpr std::string_view kJsonType = "application/json; charset=utf-8";

// body is JSON text already.
Response JsonResponse(int status, std::string body);

// {"error": message}, message in plain words.
Response ErrorResponse(int status, std::string_view message);

}  // namespace talvorx

#endif  // TALVORX_WEB_JSON_RESPONSE_H_
