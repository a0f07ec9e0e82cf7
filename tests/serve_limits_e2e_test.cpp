// serve under load over real sockets: a body over the limit refused before it is sent, many
// identifications at once each as identify writes it, slow clients holding up no one, and the
// limits of connections, requests in flight and batches each refusing the one beyond it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/http_test_client.h"
#include "tests/scripted_run.h"
#include "tests/served_program.h"
#include "web/server_limits.h"

namespace talvorx {
namespace {

const std::string kDataFolder = std::string(TALVORX_SOURCE_DIR) + "/data";

// The results of isolate k of row 1's 18 tests: a different pattern for each k below 3^18.
std::string ResultsOf(int k) {
  std::string results;
  for (int test = 0; test < 18; ++test, k /= 3) results += "+-0"[k % 3];
  return results;
}

// "STRAIN,RESULTS", an isolate line (built a piece at a time: g++ 12 warns falsely of a
// chain of string additions).
std::string IsolateLine(const std::string& strain, const std::string& results) {
  std::string line = strain;
  line += ',';
  line += results;
  line += '\n';
  return line;
}

std::string StrainOf(int k) {
  std::string strain = "S";
  strain += std::to_string(k);
  return strain;
}

std::string IdentifyBody(int k) {
  return nlohmann::json{
      {"database", "row-1"}, {"strain", StrainOf(k)}, {"results", ResultsOf(k * 7919 + 11)}}
      .dump();
}

// identify --format json's lines for the isolates 0 .. count - 1 of IdentifyBody.
std::vector<std::string> IdentifyLines(int count) {
  std::string input;
  for (int k = 0; k < count; ++k) input += IsolateLine(StrainOf(k), ResultsOf(k * 7919 + 11));
  ScriptedOptions options;
  options.folder = kDataFolder;
  options.arguments = {"identify", "--row", "1", "--format", "json"};
  const std::string out = RunScripted(input, options).out;
  std::vector<std::string> lines;
  for (size_t start = 0, end; (end = out.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(out.substr(start, end - start + 1));
  }
  return lines;
}

class ServeLimitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RaiseOwnDescriptorLimit();
    ASSERT_TRUE(server_.Start(TALVORX2_PROGRAM, {"--row", "1"}, kDataFolder));
  }

  // A connection that has sent part of a request and waits.
  TestConnection Open(std::string_view first_bytes) {
    TestConnection connection;
    EXPECT_TRUE(connection.Connect(server_.port()));
    EXPECT_TRUE(connection.Send(first_bytes));
    return connection;
  }

  // A connection whose POST head was taken in (the server said 100 Continue) and whose body
  // is still to come.
  TestConnection Admitted(const std::string& path, size_t body_length) {
    TestConnection connection = Open(
        "POST " + path + " HTTP/1.1\r\nHost: " + server_.host() +
        "\r\nExpect: 100-continue\r\nContent-Length: " + std::to_string(body_length) + "\r\n\r\n");
    const std::optional<HttpReply> go_on = connection.Read();
    EXPECT_TRUE(go_on.has_value());
    EXPECT_EQ(go_on ? go_on->status : 0, 100);
    return connection;
  }

  int StatusOf(const std::string& request) {
    const std::optional<HttpReply> reply = Exchange(server_.port(), request);
    return reply ? reply->status : 0;
  }

  ServedProgram server_;
};

TEST_F(ServeLimitsTest, ABodyOverTheLimitIsAnsweredBeforeItIsSentWhole) {
  TestConnection connection =
      Open("POST /api/identify/batch?database=row-1 HTTP/1.1\r\nHost: " + server_.host() +
           "\r\nContent-Length: " + std::to_string(kBodyLimit * 8) + "\r\n\r\n");
  // None of the body is sent: the answer comes all the same, and the connection ends with it.
  const std::optional<HttpReply> reply = connection.Read();
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(reply->status, 413);
  EXPECT_EQ(nlohmann::json::parse(reply->body)["error"], "the body is longer than 8 MiB");
  EXPECT_TRUE(connection.EndsUnanswered());
}

TEST_F(ServeLimitsTest, TwoHundredIdentificationsAtOnceEachGiveIdentifysBytes) {
  constexpr int kClients = 200;
  const std::vector<std::string> expected = IdentifyLines(kClients);
  ASSERT_EQ(expected.size(), static_cast<size_t>(kClients));
  std::vector<TestConnection> clients;
  for (int k = 0; k < kClients; ++k) clients.push_back(Open(""));
  // Every request is sent before any answer is read.
  for (int k = 0; k < kClients; ++k) {
    ASSERT_TRUE(
        clients[k].Send(HttpRequest("POST", "/api/identify", server_.host(), IdentifyBody(k))));
  }
  for (int k = 0; k < kClients; ++k) {
    const std::optional<HttpReply> reply = clients[k].Read();
    ASSERT_TRUE(reply.has_value()) << k;
    EXPECT_EQ(reply->status, 200) << k;
    EXPECT_EQ(reply->body, expected[k]) << k;
  }
}

TEST_F(ServeLimitsTest, SlowClientsHoldUpNoOneAndAConnectionBeyondTheLimitIsClosed) {
  constexpr int kSlowClients = 200;
  const std::string head = "GET /api/databases HTTP/1.1\r\nHost: " + server_.host() + "\r\n\r\n";
  std::vector<TestConnection> slow;
  for (int k = 0; k < kSlowClients; ++k) slow.push_back(Open(head.substr(0, 1)));
  // A normal request on a connection that stays open, while each slow one sends a byte more.
  TestConnection normal = Open(head);
  const std::optional<HttpReply> answered = normal.Read();
  ASSERT_TRUE(answered.has_value());
  EXPECT_EQ(answered->status, 200);
  for (TestConnection& client : slow) EXPECT_TRUE(client.Send(head.substr(1, 1)));
  // The server holds kConnectionLimit connections; the next one is closed unanswered.
  std::vector<TestConnection> filling;
  for (unsigned k = kSlowClients + 1; k < kConnectionLimit; ++k) filling.push_back(Open("G"));
  TestConnection beyond = Open(head);
  EXPECT_TRUE(beyond.EndsUnanswered());
  // The slow clients were kept all along: each finishes its request and is answered.
  for (TestConnection& client : slow) {
    ASSERT_TRUE(client.Send(head.substr(2)));
    const std::optional<HttpReply> reply = client.Read();
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->status, 200);
  }
}

TEST_F(ServeLimitsTest, ARequestBeyondThoseInFlightIsAnswered503) {
  std::vector<TestConnection> in_flight;
  const std::string body = IdentifyBody(1);
  for (int k = 0; k < kRequestsInFlightLimit; ++k) {
    in_flight.push_back(Admitted("/api/identify", body.size()));
  }
  const std::optional<HttpReply> refused =
      Exchange(server_.port(), HttpRequest("GET", "/api/databases", server_.host()));
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->status, 503);
  EXPECT_EQ(refused->Header("Content-Type"), "application/json; charset=utf-8");
  // Those in flight are answered once their bodies come.
  const std::string expected = IdentifyLines(2)[1];
  for (TestConnection& request : in_flight) {
    ASSERT_TRUE(request.Send(body));
    const std::optional<HttpReply> reply = request.Read();
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->body, expected);
  }
}

TEST_F(ServeLimitsTest, BatchesBeyondTheirThreadsAre503AndOtherRequestsAreAnsweredMeanwhile) {
  // Batches whose records outgrow what the sockets and the stream hold: their threads wait for
  // clients that do not read.
  constexpr int kLines = 20000;
  std::string lines;
  for (int k = 0; k < kLines; ++k) lines += IsolateLine(StrainOf(k), ResultsOf(k));
  std::vector<TestConnection> batches;
  for (int k = 0; k < kBatchesAtOnce; ++k) {
    batches.push_back(Admitted("/api/identify/batch?database=row-1", lines.size()));
    ASSERT_TRUE(batches.back().Send(lines));
  }
  TestConnection one_more =
      Open("POST /api/identify/batch?database=row-1 HTTP/1.1\r\nHost: " + server_.host() +
           "\r\nContent-Length: 5\r\n\r\nE1,+\n");
  const std::optional<HttpReply> refused = one_more.Read();
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->status, 503);
  EXPECT_EQ(StatusOf(HttpRequest("POST", "/api/identify", server_.host(), IdentifyBody(3))), 200);
  EXPECT_EQ(StatusOf(HttpRequest("GET", "/api/databases", server_.host())), 200);
  // A batch read to its end holds every line's record.
  const std::optional<HttpReply> whole = batches.front().Read();
  ASSERT_TRUE(whole.has_value());
  EXPECT_EQ(whole->status, 200);
  ScriptedOptions options;
  options.folder = kDataFolder;
  options.arguments = {"identify", "--row", "1", "--format", "json"};
  EXPECT_EQ(whole->body, RunScripted(lines, options).out);
}

}  // namespace
}  // namespace talvorx
