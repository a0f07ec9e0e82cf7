// The request and response of one HTTP exchange as the server's handlers see them, apart from
// the library that speaks HTTP: the request's head as received, and an answer that is either a
// whole body or a stream of bytes made while they are sent.
#ifndef TALVORX_WEB_HTTP_EXCHANGE_H_
#define TALVORX_WEB_HTTP_EXCHANGE_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace talvorx {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct RequestHead {
  std::string method;  // "GET", "POST", ...
  std::string path;    // without the query, its %-escapes decoded
  HeaderList headers;  // as received, in order
  HeaderList query;    // the query's arguments, decoded
  // The Content-Length, when one was sent and is a number.
  std::optional<uint64_t> content_length;

  // Every value of the header name (matched in any letter case).
  std::vector<std::string_view> HeaderValues(std::string_view name) const;
  // The first value of the query argument name.
  std::optional<std::string_view> QueryValue(std::string_view name) const;
};

// A response body made while it is sent, by a thread of its own. The server takes what is ready
// and, when nothing is, parks the connection until the producer wakes it.
class BodyStream {
 public:
  virtual ~BodyStream() = default;

  enum class Take {
    kBytes,    // *count bytes were copied
    kWaiting,  // none are ready: park() was called, and wake will be called when some are
    kEnded,    // the body is whole
    kFailed,   // the body cannot be made whole: the connection is to be closed
  };

  // Called once by the server before the first TakeBytes: wake() resumes a parked connection;
  // it may be called from any thread.
  virtual void SetWake(std::function<void()> wake) = 0;
  // Copies up to max ready bytes into buffer. When none are ready it calls park() (which must
  // happen before wake can be called) and returns kWaiting.
  virtual Take TakeBytes(char* buffer, size_t max, size_t* count,
                         const std::function<void()>& park) = 0;
  // The connection is gone: the producer stops, and wake is never called again.
  virtual void Abandon() = 0;
};

struct Response {
  int status = 200;
  std::string content_type;  // every response has one
  std::string body;
  HeaderList headers;                  // besides Content-Type and those of every response
  std::shared_ptr<BodyStream> stream;  // when set, the body is this stream's, sent in chunks
};

// A request whose head was taken: it receives the body and then makes the answer.
class PendingRequest {
 public:
  virtual ~PendingRequest() = default;
  // body is whole, at most the length that the admission allowed.
  virtual Response Answer(std::string body) = 0;
};

// What a handler makes of a request's head: an answer at once (the body, if any, is not read),
// or a pending request that takes the body.
struct Admission {
  std::optional<Response> answer;
  std::unique_ptr<PendingRequest> pending;
};

// The server's handler. Admit is called on the server's thread for every request; it must not
// block.
class RequestHandler {
 public:
  virtual ~RequestHandler() = default;
  virtual Admission Admit(const RequestHead& head) = 0;
};

}  // namespace talvorx

#endif  // TALVORX_WEB_HTTP_EXCHANGE_H_
