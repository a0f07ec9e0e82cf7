// serve's arguments: what each option sets, and a table of those that are refused with their
// messages.
#include "web/serve_options.h"

#include <gtest/gtest.h>

namespace talvorx {
namespace {

// No arguments at all is a valid command line. The list of databases stays empty, which stands for
// every installed row.
TEST(ServeOptionsTest, DefaultsAreLoopbackPort8080AndEveryInstalledRow) {
  const ParsedServeOptions parsed = ParseServeOptions({});
  EXPECT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.options.bind, "127.0.0.1");
  EXPECT_EQ(parsed.options.port, 8080);
  EXPECT_TRUE(parsed.options.hosts.empty());
  EXPECT_TRUE(parsed.options.databases.empty());
}

// Mixes values after "=" with values given apart, and repeats --row and --files, to show that both
// forms lead to the same result and that the order is kept across the two kinds of database.
// Binding to "::" passes because hosts are named.
TEST(ServeOptionsTest, DatabasesKeepTheirOrderAndHostsTheirLowerCase) {
  const ParsedServeOptions parsed =
      ParseServeOptions({"--files", "a", "b", "c", "--row=3", "--port=0", "--bind", "::", "--host",
                         "Bench.Lab", "--row", "1", "--host=[::1]", "--files", "d", "e", "f"});
  ASSERT_EQ(parsed.error, "");
  const ServeOptions& options = parsed.options;
  EXPECT_EQ(options.bind, "::");
  EXPECT_EQ(options.port, 0);
  // Only letters are folded, so the bracketed address stays as it was.
  EXPECT_EQ(options.hosts, (std::vector<std::string>{"bench.lab", "[::1]"}));
  ASSERT_EQ(options.databases.size(), 4u);
  // Row 0 marks a choice made of files, as catalogue rows begin at 1.
  EXPECT_EQ(options.databases[0].row, 0);
  EXPECT_EQ(options.databases[0].files, (std::array<std::string, 3>{"a", "b", "c"}));
  EXPECT_EQ(options.databases[1].row, 3);
  EXPECT_EQ(options.databases[2].row, 1);
  EXPECT_EQ(options.databases[3].files, (std::array<std::string, 3>{"d", "e", "f"}));
}

// The file part may hold colons and equals signs of its own. "blood" is given for two databases,
// which is allowed; the same name twice for one database is not, even with another file.
TEST(ServeOptionsTest, PriorsSplitAtTheFirstEqualsAndTheColonAfterIt) {
  const ParsedServeOptions parsed =
      ParseServeOptions({"--prior", "blood=row-1:/tmp/a:b=c.csv", "--prior=blood=files-2:p.tsv",
                         "--prior", "urine=row-1:u"});
  ASSERT_EQ(parsed.error, "");
  const std::vector<ServedPriorChoice>& priors = parsed.options.priors;
  ASSERT_EQ(priors.size(), 3u);
  const std::string expected[3][3] = {
      {"blood", "row-1", "/tmp/a:b=c.csv"}, {"blood", "files-2", "p.tsv"}, {"urine", "row-1", "u"}};
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(priors[k].name, expected[k][0]);
    EXPECT_EQ(priors[k].database, expected[k][1]);
    EXPECT_EQ(priors[k].file, expected[k][2]);
  }
  EXPECT_EQ(ParseServeOptions({"--prior", "b=row-1:x", "--prior", "b=row-1:y"}).error,
            "--prior b given twice for row-1");
  EXPECT_EQ(ParseServeOptions({"--prior"}).error, "--prior needs an argument");
}

// Each case breaks one rule and expects the whole message, so a change of wording must be made
// here too.
TEST(ServeOptionsTest, RefusedArgumentsSayWhatIsWrong) {
  const struct {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--bind", "localhost"}, "--bind takes a numeric IPv4 or IPv6 address, not localhost"},
      {{"--bind"}, "--bind needs an argument"},
      {{"--bind", "127.0.0.1", "--bind", "::1"}, "--bind given twice"},
      {{"--port", "65536"}, "--port takes a port from 0 to 65535 (0: any free port), not 65536"},
      {{"--port", "-1"}, "--port takes a port from 0 to 65535 (0: any free port), not -1"},
      {{"--port="}, "--port takes a port from 0 to 65535 (0: any free port), not "},
      {{"--port", "80", "--port", "81"}, "--port given twice"},
      {{"--host", "lab:8080"}, "--host takes a host name or address without a port, not lab:8080"},
      {{"--host", "a b"}, "--host takes a host name or address without a port, not a b"},
      {{"--host", "lab", "--host", "LAB"}, "--host LAB given twice"},
      {{"--row", "22"}, "--row takes a catalogue row from 1 to 21, not 22"},
      {{"--row", "1", "--row", "1"}, "--row 1 given twice"},
      {{"--files", "a", "b"}, "--files needs three file names"},
      {{"--files=a"}, "--files takes its three file names apart"},
      {{"--format", "json"}, "unknown option --format"},
      {{"extra"}, "unexpected argument extra"},
      {{"--bind", "0.0.0.0"},
       "--bind 0.0.0.0 listens on every address: name the hosts clients reach it by with --host "
       "NAME"},
      {{"--bind", "::"},
       "--bind :: listens on every address: name the hosts clients reach it by with --host NAME"},
  };
  // The first argument labels a failure, so each case needs at least one. The value is quoted as
  // typed: "LAB" in the message though "lab" is compared, and nothing at all after "not " for
  // "--port=". The case of row 22 ties the table to a catalogue of 21 rows. The wildcard cases
  // fail only at the end of parsing, for want of a --host.
  for (const auto& test : cases) {
    EXPECT_EQ(ParseServeOptions(test.args).error, test.error) << test.args.front();
  }
}

}  // namespace
}  // namespace talvorx
