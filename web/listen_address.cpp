/*
 * Reads numeric addresses, opens listening sockets on them and writes their URL.
 * ParseListenAddress lets inet_pton judge the text and has MakeIpv4 or MakeIpv6 fill the
 * ListenAddress; ListenOn adds the port to a copy of it, and ServingUrl joins its host text with
 * the port.
 */
#include "web/listen_address.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace talvorx {

namespace {

ListenAddress MakeIpv4(const in_addr& bytes) {
  ListenAddress address;
  sockaddr_in& ipv4 = reinterpret_cast<sockaddr_in&>(address.socket_address);
  ipv4.sin_family = AF_INET;
  ipv4.sin_addr = bytes;
  address.length = sizeof ipv4;
  const uint32_t host_order = ntohl(bytes.s_addr);
  address.loopback = (host_order >> 24) == 127;
  address.wildcard = host_order == INADDR_ANY;
  char text[INET_ADDRSTRLEN];
  inet_ntop(AF_INET, &bytes, text, sizeof text);
  address.host_text = text;
  return address;
}

ListenAddress MakeIpv6(const in6_addr& bytes) {
  ListenAddress address;
  sockaddr_in6& ipv6 = reinterpret_cast<sockaddr_in6&>(address.socket_address);
  ipv6.sin6_family = AF_INET6;
  ipv6.sin6_addr = bytes;
  address.length = sizeof ipv6;
  address.ipv6 = true;
  address.loopback = IN6_IS_ADDR_LOOPBACK(&bytes);
  address.wildcard = IN6_IS_ADDR_UNSPECIFIED(&bytes);
  char text[INET6_ADDRSTRLEN];
  // Writing the address back from its bytes gives one spelling: 0:0:0:0:0:0:0:1 becomes ::1.
  inet_ntop(AF_INET6, &bytes, text, sizeof text);
  address.host_text = std::string("[") + text + "]";
  return address;
}

}  // namespace

std::optional<ListenAddress> ParseListenAddress(std::string_view text) {
  if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
    text = text.substr(1, text.size() - 2);
    if (text.find(':') == std::string_view::npos) return std::nullopt;
  }
  // inet_pton takes a C string; longer texts are no address.
  if (text.empty() || text.size() >= INET6_ADDRSTRLEN) return std::nullopt;
  const std::string bare(text);
  in_addr ipv4{};
  if (inet_pton(AF_INET, bare.c_str(), &ipv4) == 1) return MakeIpv4(ipv4);
  in6_addr ipv6{};
  if (inet_pton(AF_INET6, bare.c_str(), &ipv6) == 1) return MakeIpv6(ipv6);
  return std::nullopt;
}

ListeningSocket ListenOn(const ListenAddress& address, int port, int backlog) {
  ListeningSocket listening;
  // A copy, as the caller's address keeps port 0 and can be used again.
  sockaddr_storage socket_address = address.socket_address;
  if (address.ipv6) {
    reinterpret_cast<sockaddr_in6&>(socket_address).sin6_port = htons(static_cast<uint16_t>(port));
  } else {
    reinterpret_cast<sockaddr_in&>(socket_address).sin_port = htons(static_cast<uint16_t>(port));
  }
  const std::string where = "port " + std::to_string(port) + " on " + address.host_text;
  const int fd = socket(address.ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    listening.error = std::string("cannot open a socket: ") + std::strerror(errno);
    return listening;
  }
  const int on = 1;
  // A port the last run left in TIME_WAIT is free to take again at once.
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  // Must come before bind, after which the option can no longer be changed.
  if (address.ipv6) setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
  if (bind(fd, reinterpret_cast<const sockaddr*>(&socket_address), address.length) != 0) {
    // Saved first, since close may overwrite errno.
    const int error = errno;
    close(fd);
    listening.error = error == EADDRINUSE
                          ? where + " is in use"
                          : "cannot listen on " + where + ": " + std::strerror(error);
    return listening;
  }
  if (listen(fd, backlog) != 0) {
    const int error = errno;
    close(fd);
    listening.error = "cannot listen on " + where + ": " + std::strerror(error);
    return listening;
  }
  sockaddr_storage bound{};
  socklen_t length = sizeof bound;
  // Asks the system for the port, which for port 0 is known only once the socket is bound.
  getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
  listening.port = ntohs(address.ipv6 ? reinterpret_cast<const sockaddr_in6&>(bound).sin6_port
                                      : reinterpret_cast<const sockaddr_in&>(bound).sin_port);
  // Set only on success, so fd stays -1 on each failure; the caller owns the descriptor from here.
  listening.fd = fd;
  return listening;
}

std::string ServingUrl(const ListenAddress& address, int port) {
  return "http://" + address.host_text + ":" + std::to_string(port) + "/";
}

}  // namespace talvorx
