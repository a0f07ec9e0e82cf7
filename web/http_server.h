// HttpServer answers HTTP/1.1 on a listening socket through libmicrohttpd. One internal thread
// polls every connection (epoll), so that a client that sends slowly holds up no other; the
// library keeps to the memory and idle-time limits of web/server_limits.h, and the server
// closes a connection beyond the connection limit at once (the library's own limit would leave
// it waiting unanswered) and adds the limits of requests in flight and of the head's size. Every
// request goes to the handler on that thread; streamed bodies are made elsewhere and wake their
// connection.
//
// Every response carries a Content-Type, the page's Content-Security-Policy and
// X-Content-Type-Options: nosniff, and no CORS header.
#ifndef TALVORX_WEB_HTTP_SERVER_H_
#define TALVORX_WEB_HTTP_SERVER_H_

#include <atomic>
#include <chrono>
#include <functional>
#include <string>

#include "web/http_exchange.h"

struct MHD_Daemon;

namespace talvorx {

class HttpServer {
 public:
  // handler must outlive the server.
  explicit HttpServer(RequestHandler& handler);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Serves the listening socket listen_fd (which the server then owns); false with *error when
  // the library cannot start.
  bool Start(int listen_fd, bool ipv6, std::string* error);

  // Takes no more connections and gives each new request 503; lets the answers under way end
  // within grace; then calls end_streams (which must end every stream and wake its connection)
  // and closes every connection, also those still sending a request.
  void Stop(std::chrono::milliseconds grace, const std::function<void()>& end_streams);

  // For the library's callbacks.
  struct Callbacks;

 private:
  RequestHandler& handler_;
  MHD_Daemon* daemon_ = nullptr;
  std::atomic<bool> stopping_{false};
  // Connections open; only the library's thread counts them.
  unsigned open_connections_ = 0;
  // Requests from their head's arrival to their end.
  std::atomic<int> in_flight_{0};
  // Requests whose answer is queued and not yet sent whole.
  std::atomic<int> answering_{0};
  // Connections parked while their stream has nothing to send.
  std::atomic<int> parked_{0};
};

}  // namespace talvorx

#endif  // TALVORX_WEB_HTTP_SERVER_H_
