// HostRule against tables of Host headers and Origins, for each kind of bound address.
#include "web/host_rule.h"

#include <gtest/gtest.h>

namespace talvorx {
namespace {

HostRule RuleFor(const char* bound, int port, std::vector<std::string> names = {}) {
  // bound must be an address that ParseListenAddress accepts, as its result is dereferenced
  // unchecked.
  return HostRule(*ParseListenAddress(bound), port, std::move(names));
}

TEST(HostRuleTest, TheLoopbackNamesAndTheBoundAddressWithThePort) {
  const HostRule rule = RuleFor("127.0.0.2", 8080, {"lab.example"});
  const struct {
    const char* host;
    bool allowed;
  } cases[] = {
      {"localhost:8080", true},
      {"LocalHost:8080", true},
      {"127.0.0.1:8080", true},
      {"[::1]:8080", true},
      {"127.0.0.2:8080", true},
      {"lab.example:8080", true},
      {"LAB.example:8080", true},
      {"localhost", false},
      {"localhost:80", false},
      {"localhost:08080", false},
      {"localhost:8080x", false},
      {"localhost:", false},
      {"evil.example:8080", false},
      {"localhost.:8080", false},
      {"lab.example.evil:8080", false},
      {"127.0.0.3:8080", false},
      {"[::2]:8080", false},
      {"[::1:8080", false},
      {"", false},
      {":8080", false},
      {"localhost:8080:8080", false},
      {"localhost :8080", false},
  };
  for (const auto& test : cases) EXPECT_EQ(rule.AllowsHost(test.host), test.allowed) << test.host;
}

TEST(HostRuleTest, PortEightyMayBeLeftOut) {
  const HostRule rule = RuleFor("::1", 80);
  EXPECT_TRUE(rule.AllowsHost("localhost"));
  EXPECT_TRUE(rule.AllowsHost("[::1]"));
  EXPECT_TRUE(rule.AllowsHost("[::1]:80"));
  EXPECT_FALSE(rule.AllowsHost("[::1]:8080"));
}

TEST(HostRuleTest, AWildcardAddressIsNoName) {
  for (const char* wildcard : {"0.0.0.0", "::"}) {
    // A wildcard is never added to the names, but the fixed loopback names and the extra ones
    // still are.
    const HostRule rule = RuleFor(wildcard, 8080, {"bench-3.lab"});
    EXPECT_FALSE(rule.AllowsHost("0.0.0.0:8080")) << wildcard;
    EXPECT_FALSE(rule.AllowsHost("[::]:8080")) << wildcard;
    EXPECT_TRUE(rule.AllowsHost("bench-3.lab:8080")) << wildcard;
    EXPECT_TRUE(rule.AllowsHost("localhost:8080")) << wildcard;
  }
}

TEST(HostRuleTest, AnOriginIsThisServerAsTheRequestNamesIt) {
  const struct {
    const char* origin;
    const char* host;
    bool allowed;
  } cases[] = {
      {"http://localhost:8080", "localhost:8080", true},
      {"HTTP://LOCALHOST:8080", "localhost:8080", true},
      {"http://127.0.0.1:8080", "localhost:8080", false},
      {"https://localhost:8080", "localhost:8080", false},
      {"http://localhost:8080/", "localhost:8080", false},
      {"http://localhost", "localhost:8080", false},
      {"null", "localhost:8080", false},
      {"", "localhost:8080", false},
      {"http://evil.example", "localhost:8080", false},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(HostRule::AllowsOrigin(test.origin, test.host), test.allowed) << test.origin;
  }
}

}  // namespace
}  // namespace talvorx
