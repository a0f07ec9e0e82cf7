/*
 * Runs each request through stages kept in an Exchange: the head is read and shown to the handler,
 * the body's pieces are gathered, and the answer is queued. Completed then deletes the Exchange
 * and takes back its counts. A streamed answer is pulled by ReadStream, which parks the connection
 * when nothing is ready and runs again after the stream's wake. The callbacks share atomic
 * counters with Stop, which must be called from outside the library's thread and waits on them
 * before it ends that thread.
 */
#include "web/http_server.h"

#include <microhttpd.h>
#include <unistd.h>

#include <charconv>
#include <exception>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

#include "web/http_library.h"
#include "web/json_response.h"
#include "web/server_limits.h"

namespace talvorx {

namespace {

// The library's functions: loaded by Start before anything below can be called.
const HttpLibrary* http_library = nullptr;
const HttpLibrary& Http() { return *http_library; }

// What the page may load: its own script, stylesheet and icon, nothing inline, and it may be
// framed by no one.
constexpr const char* kContentSecurityPolicy = "default-src 'self'; frame-ancestors 'none'";

// A streamed body and the connection it is sent on.
struct StreamSending {
  std::shared_ptr<BodyStream> stream;
  MHD_Connection* connection = nullptr;
  // Points at the server's parked_, since ReadStream is handed nothing else that leads to the
  // server.
  std::atomic<int>* parked = nullptr;
  bool is_parked = false;  // only the server's thread reads and writes it
};

// One request, from its head to its end.
struct Exchange {
  // Set when the handler wants the body; released once it has made its answer.
  std::unique_ptr<PendingRequest> pending;
  // An answer made at the head of a request without a body, queued at the library's next call:
  // one queued at the head would end the connection.
  std::optional<Response> answer_at_end;
  std::string body;
  // True only after an answer was queued: it bars a second one and tells Completed whether to
  // lower answering_.
  bool answered = false;
  // Kept so that Completed can abandon the stream however the request ends.
  std::shared_ptr<BodyStream> stream;
  std::shared_ptr<StreamSending> sending;  // shared with the response
};

enum MHD_Result CollectValue(void* list, enum MHD_ValueKind, const char* key, const char* value) {
  // The strings are copied, so the head does not depend on the library's memory. A query argument
  // without '=' can come with a null value and is stored as empty.
  static_cast<HeaderList*>(list)->emplace_back(key, value != nullptr ? value : "");
  return MHD_YES;
}

RequestHead ReadHead(MHD_Connection* connection, const char* url, const char* method) {
  RequestHead head;
  head.method = method;
  head.path = url;
  Http().get_connection_values(connection, MHD_HEADER_KIND, CollectValue, &head.headers);
  Http().get_connection_values(connection, MHD_GET_ARGUMENT_KIND, CollectValue, &head.query);
  const std::vector<std::string_view> lengths = head.HeaderValues("Content-Length");
  // content_length stays unset when the header is repeated, when the number overflows, or when
  // characters follow it: "12x" parses as 12 but ends before the text does.
  if (lengths.size() == 1) {
    const std::string_view text = lengths.front();
    uint64_t length = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), length);
    if (error == std::errc() && end == text.data() + text.size()) head.content_length = length;
  }
  return head;
}

// What the head took on the wire, near enough: the path, the query, and each header line.
size_t HeadBytes(const RequestHead& head) {
  size_t bytes = head.method.size() + head.path.size();
  for (const HeaderList* list : {&head.headers, &head.query}) {
    // The 4 stands for the colon, the space and the line end: "Host" with "a.b" counts 4 + 3 + 4 =
    // 11. Query arguments get the same allowance.
    for (const auto& [name, value] : *list) bytes += name.size() + value.size() + 4;
  }
  return bytes;
}

// context is the response's std::shared_ptr<StreamSending>.
ssize_t ReadStream(void* context, uint64_t, char* buffer, size_t max) {
  StreamSending& sending = **static_cast<std::shared_ptr<StreamSending>*>(context);
  // Being called again means that the connection was resumed, so its parking is taken off the
  // count here and not in wake, which may run on another thread.
  if (sending.is_parked) {
    sending.is_parked = false;
    --*sending.parked;
  }
  size_t count = 0;
  // TakeBytes calls this before it lets the producer wake the connection; a resume that came ahead
  // of the suspend would be lost and leave the connection parked.
  const auto park = [&sending] {
    sending.is_parked = true;
    ++*sending.parked;
    Http().suspend_connection(sending.connection);
  };
  switch (sending.stream->TakeBytes(buffer, max, &count, park)) {
    case BodyStream::Take::kBytes:
      return static_cast<ssize_t>(count);
    // 0 does not end the body: the library asks again after the resume. Without the suspend in
    // park it would keep asking in a busy loop.
    case BodyStream::Take::kWaiting:
      return 0;
    case BodyStream::Take::kEnded:
      return MHD_CONTENT_READER_END_OF_STREAM;
    case BodyStream::Take::kFailed:
      break;
  }
  // Makes the library close the connection, so that the client does not take a cut body for a
  // whole one.
  return MHD_CONTENT_READER_END_WITH_ERROR;
}

// Drops only the response's reference; the Exchange may still hold the StreamSending.
void FreeStream(void* context) { delete static_cast<std::shared_ptr<StreamSending>*>(context); }

}  // namespace

// Nested in HttpServer so that these functions reach its private counters, and static so that they
// fit the library's C function pointers.
struct HttpServer::Callbacks {
  static enum MHD_Result Queue(HttpServer& server, MHD_Connection* connection, Exchange& exchange,
                               Response response) {
    MHD_Response* made = nullptr;
    if (response.stream) {
      auto sending = std::make_shared<StreamSending>(
          StreamSending{response.stream, connection, &server.parked_});
      // wake holds the bare connection pointer, so it must not be called once the request is over;
      // Abandon, called by Completed, ends that right.
      response.stream->SetWake([connection] { Http().resume_connection(connection); });
      // The response gets a shared_ptr of its own on the heap, because the library carries only a
      // void pointer; FreeStream deletes it along with the response.
      made = Http().create_response_from_callback(MHD_SIZE_UNKNOWN, 64 * 1024, ReadStream,
                                                  new std::shared_ptr<StreamSending>(sending),
                                                  FreeStream);
      exchange.stream = response.stream;
      exchange.sending = std::move(sending);
    } else {
      // The body belongs to the parameter and dies when Queue returns, before it is sent, hence
      // the copy.
      made = Http().create_response_from_buffer(response.body.size(), response.body.data(),
                                                MHD_RESPMEM_MUST_COPY);
    }
    if (made == nullptr) return MHD_NO;
    Http().add_response_header(made, "Content-Type", response.content_type.c_str());
    Http().add_response_header(made, "Content-Security-Policy", kContentSecurityPolicy);
    Http().add_response_header(made, "X-Content-Type-Options", "nosniff");
    Http().add_response_header(made, "Referrer-Policy", "no-referrer");
    for (const auto& [name, value] : response.headers) {
      Http().add_response_header(made, name.c_str(), value.c_str());
    }
    if (server.stopping_) Http().add_response_header(made, "Connection", "close");
    const enum MHD_Result queued =
        Http().queue_response(connection, static_cast<unsigned>(response.status), made);
    // Gives up this function's reference only: a queued response is kept by the library until it
    // is sent, an unqueued one is freed here.
    Http().destroy_response(made);
    // Counted only when queued, so that the decrement in Completed always has its match.
    if (queued == MHD_YES) {
      exchange.answered = true;
      ++server.answering_;
    }
    return queued;
  }

  // No exception may leave a callback into the library: a request that meets one (memory that
  // runs out) is answered 503, or its connection closed when even that fails.
  static enum MHD_Result Access(void* context, MHD_Connection* connection, const char* url,
                                const char* method, const char* version, const char* upload_data,
                                size_t* upload_data_size, void** request_context) {
    try {
      return TakeRequest(*static_cast<HttpServer*>(context), connection, url, method, version,
                         upload_data, upload_data_size, request_context);
    } catch (const std::exception&) {
      auto* exchange = static_cast<Exchange*>(*request_context);
      // The context is null when even the Exchange could not be made; and a request takes one
      // answer only.
      if (exchange == nullptr || exchange->answered) return MHD_NO;
      try {
        return Queue(*static_cast<HttpServer*>(context), connection, *exchange,
                     ErrorResponse(503, "the server cannot answer now"));
      } catch (const std::exception&) {
        return MHD_NO;
      }
    }
  }

  // The library calls this once with the head, once for each piece of body, and once more with a
  // size of 0 at the end. A body that comes in two pieces thus makes four calls, the last of which
  // reaches Answer.
  static enum MHD_Result TakeRequest(HttpServer& server, MHD_Connection* connection,
                                     const char* url, const char* method, const char*,
                                     const char* upload_data, size_t* upload_data_size,
                                     void** request_context) {
    auto* exchange = static_cast<Exchange*>(*request_context);
    if (exchange == nullptr) {
      // Stored in the request's context before anything else that can throw, so that Completed
      // finds it, deletes it and lowers in_flight_.
      exchange = new Exchange;
      *request_context = exchange;
      ++server.in_flight_;
      if (server.stopping_) {
        return Queue(server, connection, *exchange, ErrorResponse(503, "the server is stopping"));
      }
      // The count already includes this request, so exactly kRequestsInFlightLimit are let through
      // and the next is refused. A refused one counts too until it completes.
      if (server.in_flight_ > kRequestsInFlightLimit) {
        return Queue(server, connection, *exchange,
                     ErrorResponse(503, "the server is full: try again in a moment"));
      }
      const RequestHead head = ReadHead(connection, url, method);
      if (head.headers.size() > kHeaderLineLimit) {
        return Queue(
            server, connection, *exchange,
            ErrorResponse(431, "more than " + std::to_string(kHeaderLineLimit) + " header lines"));
      }
      if (HeadBytes(head) > kHeadBytesLimit) {
        return Queue(server, connection, *exchange,
                     ErrorResponse(431, "a head longer than " +
                                            std::to_string(kHeadBytesLimit >> 10) + " KiB"));
      }
      Admission admission = server.handler_.Admit(head);
      if (admission.answer) {
        // With a body on its way, the answer is queued now and the body is not gathered. A
        // Content-Length of 0 counts as no body.
        const bool has_body =
            head.content_length.value_or(0) > 0 || !head.HeaderValues("Transfer-Encoding").empty();
        if (has_body) return Queue(server, connection, *exchange, std::move(*admission.answer));
        exchange->answer_at_end = std::move(admission.answer);
      }
      exchange->pending = std::move(admission.pending);
      return MHD_YES;
    }
    if (exchange->answered) {
      // A body sent after the answer (a refusal queued at the head) is passed over.
      *upload_data_size = 0;
      return MHD_YES;
    }
    if (*upload_data_size > 0) {
      // The size set to 0 below tells the library that the piece was taken; otherwise it would
      // offer the same bytes again.
      exchange->body.append(upload_data, *upload_data_size);
      *upload_data_size = 0;
      return MHD_YES;
    }
    if (exchange->answer_at_end) {
      return Queue(server, connection, *exchange, std::move(*exchange->answer_at_end));
    }
    // Needs the pending request that an Admission without an answer must carry. If Answer throws,
    // nothing is queued yet and Access can still send its 503.
    Response answer = exchange->pending->Answer(std::move(exchange->body));
    exchange->pending.reset();
    return Queue(server, connection, *exchange, std::move(answer));
  }

  static enum MHD_Result AcceptConnection(void* context, const sockaddr*, socklen_t) {
    const HttpServer& server = *static_cast<HttpServer*>(context);
    // The new connection is not in the count yet, so kConnectionLimit of them can be open at once.
    return server.open_connections_ < kConnectionLimit ? MHD_YES : MHD_NO;
  }

  static void CountConnection(void* context, MHD_Connection*, void**,
                              enum MHD_ConnectionNotificationCode change) {
    HttpServer& server = *static_cast<HttpServer*>(context);
    if (change == MHD_CONNECTION_NOTIFY_STARTED) {
      ++server.open_connections_;
    } else {
      --server.open_connections_;
    }
  }

  static void Completed(void* context, MHD_Connection*, void** request_context,
                        enum MHD_RequestTerminationCode) {
    HttpServer& server = *static_cast<HttpServer*>(context);
    auto* exchange = static_cast<Exchange*>(*request_context);
    // Null when the request ended before TakeRequest stored an Exchange; nothing was counted then.
    if (exchange == nullptr) return;
    if (exchange->stream) exchange->stream->Abandon();
    // The connection ended while parked, so ReadStream will not run again to take it off the
    // count, and Stop would wait for it in vain.
    if (exchange->sending != nullptr && exchange->sending->is_parked) {
      exchange->sending->is_parked = false;
      --server.parked_;
    }
    if (exchange->answered) --server.answering_;
    --server.in_flight_;
    delete exchange;
    *request_context = nullptr;
  }
};

HttpServer::HttpServer(RequestHandler& handler) : handler_(handler) {}

HttpServer::~HttpServer() {
  // Gives answers no time and ends no stream, so call Stop with a working end_streams first when
  // streams may be running; daemon_ is null after that and nothing happens here.
  if (daemon_ != nullptr) Stop(std::chrono::milliseconds(0), [] {});
}

bool HttpServer::Start(int listen_fd, bool ipv6, std::string* error) {
  // Set before the daemon starts, as its thread may enter the callbacks at once.
  http_library = LoadHttpLibrary(error);
  if (http_library == nullptr) {
    // The socket is taken over even when Start fails, so the caller must not close it.
    close(listen_fd);
    return false;
  }
  // MHD_ALLOW_SUSPEND_RESUME is what permits the parking of streamed connections.
  unsigned flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_ALLOW_SUSPEND_RESUME;
  if (ipv6) flags |= MHD_USE_IPv6;
  // The library's own connection limit stands above the server's, which closes the connection
  // beyond it at once: at its own limit the library would stop taking connections and leave the
  // next ones waiting, unanswered.
  daemon_ = Http().start_daemon(
      flags, 0, &Callbacks::AcceptConnection, this, &Callbacks::Access, this,  //
      MHD_OPTION_LISTEN_SOCKET, listen_fd,                                     //
      MHD_OPTION_LISTEN_BACKLOG_SIZE, static_cast<unsigned>(kListenBacklog),   //
      MHD_OPTION_CONNECTION_LIMIT, kConnectionLimit + 16,                      //
      MHD_OPTION_CONNECTION_TIMEOUT, kIdleSeconds,                             //
      MHD_OPTION_CONNECTION_MEMORY_LIMIT, kConnectionMemory,                   //
      MHD_OPTION_PER_IP_CONNECTION_LIMIT, 0u,                                  //
      MHD_OPTION_NOTIFY_CONNECTION, &Callbacks::CountConnection, this,         //
      MHD_OPTION_NOTIFY_COMPLETED, &Callbacks::Completed, this, MHD_OPTION_END);
  if (daemon_ == nullptr) {
    *error = "the HTTP library could not start";
    close(listen_fd);
    return false;
  }
  return true;
}

void HttpServer::Stop(std::chrono::milliseconds grace, const std::function<void()>& end_streams) {
  if (daemon_ == nullptr) return;
  // Set before anything else, so that requests arriving on connections still open get 503 and
  // answers queued from now on carry "Connection: close".
  stopping_ = true;
  // The listening socket comes back to be closed here, once the library has stopped.
  const MHD_socket listening = Http().quiesce_daemon(daemon_);
  const auto poll = std::chrono::milliseconds(10);
  const auto deadline = std::chrono::steady_clock::now() + grace;
  // Only queued answers hold this up: a request still sending its body is not waited for, while a
  // stream counts until it ends or the grace runs out. A grace of 0 skips the loop.
  while (answering_ > 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(poll);
  }
  end_streams();
  // The library must not stop while a connection is parked: the ended streams wake theirs.
  const auto woken_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  // parked_ falls only when the library's thread handles the resumed connection, a little after
  // the wake, hence the wait of up to a second.
  while (parked_ > 0 && std::chrono::steady_clock::now() < woken_deadline) {
    std::this_thread::sleep_for(poll);
  }
  // Ends the library's thread and the remaining connections; after it no callback touches this
  // object, so it may be destroyed.
  Http().stop_daemon(daemon_);
  daemon_ = nullptr;
  if (listening != MHD_INVALID_SOCKET) close(listening);
}

}  // namespace talvorx
