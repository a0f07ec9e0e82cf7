// A plain HTTP/1.1 client for the web server's tests: a connection over loopback that sends raw
// bytes (well-formed requests or not) and reads one response back, its body by Content-Length
// or by chunks, or that sees the server close the connection. Nothing waits longer than
// kReplyPatience, so a test that fails never hangs the suite.
#ifndef TALVORX_TESTS_HTTP_TEST_CLIENT_H_
#define TALVORX_TESTS_HTTP_TEST_CLIENT_H_

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/ascii.h"

namespace talvorx {

inline constexpr std::chrono::seconds kReplyPatience{30};

struct HttpReply {
  int status = 0;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  // How many times the header is there, and its first value ("" when it is not).
  size_t Count(std::string_view name) const {
    size_t count = 0;
    for (const auto& [key, value] : headers) count += SameIgnoringAsciiCase(key, name) ? 1 : 0;
    return count;
  }
  std::string Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
      if (SameIgnoringAsciiCase(key, name)) return value;
    }
    return "";
  }
};

// "METHOD PATH HTTP/1.1", the Host, the extra header lines and, with a body, its length.
inline std::string HttpRequest(std::string_view method, std::string_view path,
                               std::string_view host, std::string_view body = "",
                               std::string_view extra_headers = "") {
  std::string request = std::string(method) + " " + std::string(path) + " HTTP/1.1\r\n";
  if (!host.empty()) request += "Host: " + std::string(host) + "\r\n";
  request += extra_headers;
  if (!body.empty() || method == "POST") {
    request += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  }
  return request + "\r\n" + std::string(body);
}

class TestConnection {
 public:
  TestConnection() = default;
  ~TestConnection() { Close(); }
  TestConnection(TestConnection&& other) noexcept
      : fd_(std::exchange(other.fd_, -1)), buffer_(std::move(other.buffer_)) {}
  TestConnection& operator=(TestConnection&&) = delete;
  TestConnection(const TestConnection&) = delete;

  bool Connect(int port) {
    Close();
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  }

  bool Send(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t sent = send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (sent < 0 && errno == EINTR) continue;
      if (sent <= 0) return false;
      bytes.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
  }

  // One response; none when the connection ends before it is whole. A 1xx response is one too.
  // after_head: the request was a HEAD, whose response has no body whatever its length says.
  std::optional<HttpReply> Read(bool after_head = false) {
    HttpReply reply;
    size_t head_end = std::string::npos;
    while ((head_end = buffer_.find("\r\n\r\n")) == std::string::npos) {
      if (!Fill()) return std::nullopt;
    }
    const std::string head = buffer_.substr(0, head_end);
    buffer_.erase(0, head_end + 4);
    if (head.rfind("HTTP/1.", 0) != 0 || head.size() < 12) return std::nullopt;
    reply.status = std::atoi(head.c_str() + 9);
    for (size_t line = head.find("\r\n"); line != std::string::npos;) {
      const size_t next = head.find("\r\n", line + 2);
      const std::string text = head.substr(line + 2, next - line - 2);
      const size_t colon = text.find(':');
      if (colon != std::string::npos) {
        const size_t value = text.find_first_not_of(' ', colon + 1);
        reply.headers.emplace_back(text.substr(0, colon),
                                   value == std::string::npos ? "" : text.substr(value));
      }
      line = next;
    }
    if (reply.status < 200 || after_head || reply.status == 204 || reply.status == 304) {
      return reply;
    }
    if (reply.Header("Transfer-Encoding") == "chunked") {
      if (!ReadChunks(&reply.body)) return std::nullopt;
    } else if (reply.Count("Content-Length") > 0) {
      const size_t length = std::strtoull(reply.Header("Content-Length").c_str(), nullptr, 10);
      while (buffer_.size() < length) {
        if (!Fill()) return std::nullopt;
      }
      reply.body = buffer_.substr(0, length);
      buffer_.erase(0, length);
    } else {
      while (Fill()) {
      }
      reply.body = std::move(buffer_);
      buffer_.clear();
    }
    return reply;
  }

  // True when the server ends the connection (an end or a reset) without sending a response.
  bool EndsUnanswered() {
    while (Fill()) {
    }
    return buffer_.empty() && ended_;
  }

  // Reads what has come, without waiting; false when the connection has ended.
  bool StillOpen() {
    pollfd readable{fd_, POLLIN, 0};
    if (poll(&readable, 1, 0) <= 0) return true;
    char bytes[4096];
    const ssize_t count = recv(fd_, bytes, sizeof bytes, MSG_DONTWAIT);
    if (count > 0) buffer_.append(bytes, static_cast<size_t>(count));
    return count > 0 || (count < 0 && errno == EAGAIN);
  }

  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

  int fd() const { return fd_; }

 private:
  // Waits for more bytes; false at the connection's end or when none come in time.
  bool Fill() {
    pollfd readable{fd_, POLLIN, 0};
    const int patience = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(kReplyPatience).count());
    if (poll(&readable, 1, patience) <= 0) return false;
    char bytes[65536];
    const ssize_t count = recv(fd_, bytes, sizeof bytes, 0);
    if (count <= 0) {
      ended_ = true;
      return false;
    }
    buffer_.append(bytes, static_cast<size_t>(count));
    return true;
  }

  bool ReadChunks(std::string* body) {
    for (;;) {
      size_t line_end = std::string::npos;
      while ((line_end = buffer_.find("\r\n")) == std::string::npos) {
        if (!Fill()) return false;
      }
      const size_t size = std::strtoull(buffer_.c_str(), nullptr, 16);
      buffer_.erase(0, line_end + 2);
      while (buffer_.size() < size + 2) {
        if (!Fill()) return false;
      }
      body->append(buffer_, 0, size);
      buffer_.erase(0, size + 2);
      if (size == 0) return true;
    }
  }

  int fd_ = -1;
  std::string buffer_;
  bool ended_ = false;
};

// One request on a connection of its own.
inline std::optional<HttpReply> Exchange(int port, const std::string& request,
                                         bool after_head = false) {
  TestConnection connection;
  if (!connection.Connect(port) || !connection.Send(request)) return std::nullopt;
  return connection.Read(after_head);
}

}  // namespace talvorx

#endif  // TALVORX_TESTS_HTTP_TEST_CLIENT_H_
