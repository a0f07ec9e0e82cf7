// How serve starts and ends, as a user sees it: the address it prints and the warning beyond
// loopback, the faults that keep it from starting with their statuses and messages, the
// installed rows it serves by default, and each stop signal ending it in order with status 0.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/http_test_client.h"
#include "tests/scripted_run.h"
#include "tests/served_program.h"
#include "tests/test_folder.h"

namespace talvorx {
namespace {

const std::string kDataFolder = std::string(TALVORX_SOURCE_DIR) + "/data";

// For runs that are expected to end by themselves, mostly because serve refuses to start. It adds
// no --port, so a test can give its own; a test that needs a running server uses ServedProgram.
Outcome RunServe(std::vector<std::string> arguments, const std::string& folder = kDataFolder) {
  ScriptedOptions options;
  options.folder = folder;
  options.arguments = {"serve"};
  options.arguments.insert(options.arguments.end(), arguments.begin(), arguments.end());
  return RunScripted("", options);
}

TEST(ServeRunTest, EachStopSignalEndsItInOrderWithStatusZero) {
  // Each signal needs a fresh server, since the one before has ended.
  for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
    ServedProgram server;
    ASSERT_TRUE(server.Start(TALVORX2_PROGRAM, {"--row", "1"}, kDataFolder));
    const std::string request = HttpRequest("GET", "/api/databases", server.host());
    // A client still sending its request, and one whose answer is being sent: a batch whose
    // head has come back, its records still to be read.
    TestConnection sending;
    ASSERT_TRUE(sending.Connect(server.port()));
    // Ten bytes end inside the request line, so the server cannot yet know what is asked.
    ASSERT_TRUE(sending.Send(request.substr(0, 10)));
    std::string lines;
    // Each line is 22 bytes with its newline, so the body is 66,000 bytes and should give 3000
    // records.
    for (int k = 0; k < 3000; ++k) lines += "E1,++-----+-0+---++0+\n";
    TestConnection answered;
    ASSERT_TRUE(answered.Connect(server.port()));
    ASSERT_TRUE(answered.Send(
        HttpRequest("POST", "/api/identify/batch?database=row-1", server.host(), lines)));
    char first = 0;
    // Blocks until the answer has begun, so the signal comes while it is under way. MSG_PEEK
    // leaves the byte in the socket; taking it would rob the Read below of the reply's first
    // character.
    ASSERT_EQ(recv(answered.fd(), &first, 1, MSG_PEEK), 1);
    // StopWith gives 128 plus the signal for a program killed by it, 143 for SIGTERM, so 0 means
    // the signal was handled. It returns after the program has ended, so what is read below was
    // already handed to the socket.
    EXPECT_EQ(server.StopWith(signal_number), 0) << strsignal(signal_number);
    EXPECT_EQ(server.errors(), "") << strsignal(signal_number);
    const std::optional<HttpReply> batch = answered.Read();
    ASSERT_TRUE(batch.has_value()) << strsignal(signal_number);
    EXPECT_EQ(batch->status, 200);
    // Each record ends in one newline, so counting them shows whether the answer was cut short by
    // the stop.
    size_t records = 0;
    for (const char c : batch->body) records += c == '\n' ? 1 : 0;
    EXPECT_EQ(records, 3000u) << strsignal(signal_number);
    // The unfinished request gets no answer, only the end of its connection, and it did not keep
    // the server from ending.
    EXPECT_TRUE(sending.EndsUnanswered()) << strsignal(signal_number);
  }
}

TEST(ServeRunTest, ItPrintsTheAddressItServesAndWarnsBeyondLoopback) {
  ServedProgram loopback;
  ASSERT_TRUE(loopback.Start(TALVORX2_PROGRAM, {"--row", "1"}, kDataFolder));
  EXPECT_EQ(loopback.url(), "http://127.0.0.1:" + std::to_string(loopback.port()) + "/");
  EXPECT_EQ(loopback.errors(), "");
  ServedProgram everywhere;
  // --host adds a name that requests may carry in their Host header; the printed address is still
  // the one bound.
  ASSERT_TRUE(everywhere.Start(
      TALVORX2_PROGRAM, {"--row", "1", "--bind", "0.0.0.0", "--host", "bench.lab"}, kDataFolder));
  EXPECT_EQ(everywhere.url(), "http://0.0.0.0:" + std::to_string(everywhere.port()) + "/");
  EXPECT_EQ(everywhere.errors(),
            "talvorx2: warning: 0.0.0.0 is not a loopback address: anyone who can reach it can "
            "use this server\n");
  const std::string port = std::to_string(everywhere.port());
  for (const auto& [host, status] : std::vector<std::pair<std::string, int>>{
           {"bench.lab:" + port, 200}, {"localhost:" + port, 200}, {"0.0.0.0:" + port, 421}}) {
    const std::optional<HttpReply> reply =
        Exchange(everywhere.port(), HttpRequest("GET", "/api/databases", host));
    ASSERT_TRUE(reply.has_value()) << host;
    EXPECT_EQ(reply->status, status) << host;
  }
}

TEST(ServeRunTest, AnIpv6AddressIsPrintedInBrackets) {
  // Whether IPv6 works is found by binding a socket to ::1. The port stays zero, so the system
  // picks a free one and a busy port cannot be mistaken for missing IPv6.
  const int probe = socket(AF_INET6, SOCK_STREAM, 0);
  sockaddr_in6 address{};
  address.sin6_family = AF_INET6;
  address.sin6_addr = in6addr_loopback;
  const bool has_ipv6 =
      probe >= 0 && bind(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  // The probe is closed before the skip below, which leaves the test at once.
  if (probe >= 0) close(probe);
  if (!has_ipv6) GTEST_SKIP() << "this machine has no IPv6 loopback";
  ServedProgram server;
  ASSERT_TRUE(server.Start(TALVORX2_PROGRAM, {"--row", "1", "--bind", "::1"}, kDataFolder));
  // Without the brackets the colons of the address would run into the one before the port.
  EXPECT_EQ(server.url(), "http://[::1]:" + std::to_string(server.port()) + "/");
}

TEST(ServeRunTest, APortInUseIsOneLineAndStatusTwo) {
  // The test takes the port itself and holds it until serve has ended, so the clash does not
  // depend on what else the machine runs.
  const int taken = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(taken, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(taken, 1), 0);
  socklen_t length = sizeof address;
  // The bind asked for port 0, so the number the system chose is known only from here. length goes
  // in as the room available and comes out as the size written.
  getsockname(taken, reinterpret_cast<sockaddr*>(&address), &length);
  // sin_port is in network byte order: on a little-endian machine port 8080 would read as 36895
  // without ntohs.
  const std::string port = std::to_string(ntohs(address.sin_port));
  const Outcome run = RunServe({"--row", "1", "--port", port});
  close(taken);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "talvorx2: port " + port + " on 127.0.0.1 is in use\n");
  EXPECT_EQ(run.out, "");
}

TEST(ServeRunTest, ArgumentsNotUnderstoodAreStatus64WithTheUsage) {
  // A port that is no number, the address :: given without a --host, and an option serve does not
  // take.
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"--port", "x"}, {"--bind", "::"}, {"--jobs", "2"}}) {
    const Outcome run = RunServe(arguments);
    EXPECT_EQ(run.status, 64) << arguments.front();
    EXPECT_EQ(run.err.rfind("talvorx2: ", 0), 0u) << run.err;
    // The newline before "usage" requires the message to stand on a line of its own ahead of it.
    EXPECT_NE(run.err.find("\nusage: talvorx2 "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(" serve [--bind ADDRESS]"), std::string::npos) << run.err;
  }
}

TEST(ServeRunTest, ADatabaseGivenThatDoesNotOpenIsIdentifysMessageAndStatusTwo) {
  TestFolder folder;
  folder.Write("org.txt", "A\nB\n");
  folder.Write("tes.txt", "t1\nt2\n");
  // Two species by two tests need four values, and the matrix has three.
  folder.Write("dat.txt", "1 2 3\n");
  // The names are relative, so each run that uses them must have the test's folder as its own.
  // Equal names also let the two messages be equal.
  const std::vector<std::string> files = {"--files", "org.txt", "tes.txt", "dat.txt"};
  ScriptedOptions options;
  options.folder = folder.path().string();
  options.arguments = {"identify"};
  options.arguments.insert(options.arguments.end(), files.begin(), files.end());
  const Outcome identify = RunScripted("", options);
  ASSERT_EQ(identify.status, 2);
  // The second set of arguments gives --row twice. It has no run of identify to compare with, so
  // just its status, empty output and single line are checked.
  for (const std::vector<std::string>& arguments :
       {files, std::vector<std::string>{"--row", "1", "--row", "2"}}) {
    const Outcome run =
        RunServe(arguments, arguments.front() == "--files" ? folder.path().string() : kDataFolder);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    if (arguments.front() == "--files") {
      EXPECT_EQ(run.err, identify.err);
    }
    // The first newline is also the last character, so a message of two lines fails.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  }
}

TEST(ServeRunTest, WithoutDatabasesNamedEveryInstalledRowIsServedAndAFaultyOneSkipped) {
  TestFolder folder;
  for (const char* name : {"CLNORG.dat", "CLNTES.dat", "CLNDAT.dat"}) {
    // Row 1's real files are copied, so the faulty row below can be put beside them without
    // touching the data folder.
    std::filesystem::copy_file(std::filesystem::path(kDataFolder) / name, folder.path() / name);
  }
  // Row 3's files, its names too few.
  folder.Write("NEGORG.dat", "\"only one species\"\n");
  // One species, one test and one value agree with each other, so the fault is not a mismatch
  // between the three files.
  folder.Write("NEGTES.dat", "\"a test\"\n");
  folder.Write("NEGDAT.dat", "5\n");
  ServedProgram server;
  // Start succeeds only once an address is printed, so this also shows that the faulty row does
  // not keep the others from being served.
  ASSERT_TRUE(server.Start(TALVORX2_PROGRAM, {}, folder.path().string()));
  const std::string errors = server.errors();
  // The first thing written is row 3's warning, so row 2, whose files are not in the folder, draws
  // none ahead of it.
  EXPECT_EQ(errors.rfind("talvorx2: warning: row 3 is not served: ", 0), 0u) << errors;
  EXPECT_NE(errors.find("NEGORG.dat"), std::string::npos) << errors;
  const nlohmann::json list = nlohmann::json::parse(
      Exchange(server.port(), HttpRequest("GET", "/api/databases", server.host()))->body);
  std::vector<std::string> ids;
  for (const auto& database : list["databases"]) ids.push_back(database["id"]);
  EXPECT_NE(std::find(ids.begin(), ids.end(), "row-1"), ids.end());
  EXPECT_EQ(std::find(ids.begin(), ids.end(), "row-3"), ids.end());
}

}  // namespace
}  // namespace talvorx
