// ListenAddress is a numeric address the server may listen on, IPv4 or IPv6, with what the
// server's safety rules need to know of it: whether only this machine can reach it (loopback)
// and whether it stands for every address of the machine (wildcard).
#ifndef TALVORX_WEB_LISTEN_ADDRESS_H_
#define TALVORX_WEB_LISTEN_ADDRESS_H_

#include <netinet/in.h>
#include <sys/socket.h>

#include <optional>
#include <string>
#include <string_view>

namespace talvorx {

struct ListenAddress {
  sockaddr_storage socket_address{};  // the address, its port 0
  socklen_t length = 0;
  bool ipv6 = false;
  bool loopback = false;  // 127.0.0.0/8, ::1
  bool wildcard = false;  // 0.0.0.0, ::
  // The address as a Host header and a URL write it: "127.0.0.1", "[::1]".
  std::string host_text;
};

// A numeric IPv4 address or an IPv6 one, bare or in brackets ("::1", "[::1]"); none for
// anything else, names included.
std::optional<ListenAddress> ParseListenAddress(std::string_view text);

// A socket bound to an address and listening, or why it is not.
struct ListeningSocket {
  int fd = -1;
  int port = 0;       // the port it listens on, also when it was asked for port 0
  std::string error;  // "port 8080 on 127.0.0.1 is in use", ...
};

// Binds to address and port (0: a free port the system picks) and listens with a queue of
// backlog connections. An IPv6 socket takes IPv6 only, so that the printed address is the
// whole of what is served.
ListeningSocket ListenOn(const ListenAddress& address, int port, int backlog);

// "http://127.0.0.1:8080/", "http://[::1]:8080/".
std::string ServingUrl(const ListenAddress& address, int port);

}  // namespace talvorx

#endif  // TALVORX_WEB_LISTEN_ADDRESS_H_
