// The addresses the server may listen on, and what it says of each.
#include "web/listen_address.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace talvorx {
namespace {

// Covers both families, the edges of loopback and wildcard, and the one spelling a long IPv6 text
// is brought to.
TEST(ListenAddressTest, NumericAddressesOnly) {
  const struct {
    const char* text;
    const char* host_text;
    bool loopback;
    bool wildcard;
  } cases[] = {
      {"127.0.0.1", "127.0.0.1", true, false},
      {"127.8.9.10", "127.8.9.10", true, false},
      {"0.0.0.0", "0.0.0.0", false, true},
      {"192.168.1.20", "192.168.1.20", false, false},
      {"::1", "[::1]", true, false},
      {"[::1]", "[::1]", true, false},
      {"::", "[::]", false, true},
      {"fe80::1", "[fe80::1]", false, false},
      {"0:0:0:0:0:0:0:1", "[::1]", true, false},
  };
  for (const auto& test : cases) {
    const std::optional<ListenAddress> address = ParseListenAddress(test.text);
    ASSERT_TRUE(address.has_value()) << test.text;
    EXPECT_EQ(address->host_text, test.host_text) << test.text;
    EXPECT_EQ(address->loopback, test.loopback) << test.text;
    EXPECT_EQ(address->wildcard, test.wildcard) << test.text;
  }
  // Among these are a port after the address, brackets around IPv4, a bracket without its partner,
  // three parts instead of four, a part above 255 and a leading blank.
  for (const char* refused : {"", "localhost", "127.0.0.1:80", "[127.0.0.1]", "1.2.3", "[::1",
                              "::1]", "256.0.0.1", " 127.0.0.1"}) {
    EXPECT_FALSE(ParseListenAddress(refused).has_value()) << refused;
  }
}

// Port 0 must report the real port, and asking for that same port again must fail with a message
// that names it.
TEST(ListenAddressTest, PortZeroTakesAFreePortAndATakenPortIsNamed) {
  const ListenAddress loopback = *ParseListenAddress("127.0.0.1");
  const ListeningSocket first = ListenOn(loopback, 0, 8);
  ASSERT_GE(first.fd, 0) << first.error;
  EXPECT_GT(first.port, 0);
  EXPECT_EQ(ServingUrl(loopback, first.port),
            "http://127.0.0.1:" + std::to_string(first.port) + "/");
  // The first socket is still listening, so SO_REUSEADDR does not help the second one.
  const ListeningSocket second = ListenOn(loopback, first.port, 8);
  EXPECT_EQ(second.fd, -1);
  EXPECT_EQ(second.error, "port " + std::to_string(first.port) + " on 127.0.0.1 is in use");
  // ListeningSocket does not close its descriptor itself.
  close(first.fd);
}

}  // namespace
}  // namespace talvorx
