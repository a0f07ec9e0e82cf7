// serve's API over a real socket, the program started on --port 0: what each endpoint answers,
// byte for byte what identify --format json writes for the same isolates, and every refusal
// with its status, its JSON error and the headers every response carries.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/http_test_client.h"
#include "tests/scripted_run.h"
#include "tests/served_program.h"

namespace talvorx {
namespace {

using nlohmann::json;

// Both folders are built from the source directory given at compile time, so the tests find the
// data wherever they are started. kOwnFiles below uses kOwnFolder in its initialiser, so that
// constant must stay above it in this file.
const std::string kDataFolder = std::string(TALVORX_SOURCE_DIR) + "/data";
const std::string kOwnFolder = std::string(TALVORX_SOURCE_DIR) + "/examples/own";
// The order is part of what is tested: the title joins the three names in this order, and the
// "files" member must list them in the same order.
const std::vector<std::string> kOwnFiles = {kOwnFolder + "/STPORG.dat", kOwnFolder + "/STPTES.dat",
                                            kOwnFolder + "/STPDAT.dat"};

// Row 1 and the staphylococci of examples/own, from the data folder.
std::vector<std::string> RowOneAndOwnFiles() {
  // The row is given before the files, and the tests rely on that: row-1 is expected at index 0 of
  // the database list and files-1 at index 1.
  std::vector<std::string> arguments = {"--row", "1", "--files"};
  arguments.insert(arguments.end(), kOwnFiles.begin(), kOwnFiles.end());
  return arguments;
}

// What a program's identify --format json writes for the lines, with more arguments.
Outcome IdentifyJson(const std::string& program, const std::string& lines,
                     std::vector<std::string> database, std::vector<std::string> more = {}) {
  // The lines go to the program on standard input. It starts in the folder the tests also give the
  // server, so both look up the row's files from the same place. If the run does not start, or is
  // killed at the time limit, the status is -1 and the output may be empty, so callers that
  // compare output check the status or parse the record.
  ScriptedOptions options;
  options.program = program;
  options.folder = kDataFolder;
  options.arguments = {"identify", "--format", "json"};
  options.arguments.insert(options.arguments.end(), database.begin(), database.end());
  options.arguments.insert(options.arguments.end(), more.begin(), more.end());
  return RunScripted(lines, options);
}

// The headers that every response of the program carries, and none that lets other sites in.
void ExpectEveryResponsesHeaders(const HttpReply& reply, const std::string& what) {
  // The headers are counted rather than just looked up, so a second Content-Type on the same
  // response fails too.
  EXPECT_EQ(reply.Count("Content-Type"), 1u) << what;
  EXPECT_EQ(reply.Header("Content-Security-Policy"), "default-src 'self'; frame-ancestors 'none'")
      << what;
  EXPECT_EQ(reply.Header("X-Content-Type-Options"), "nosniff") << what;
  for (const auto& [name, value] : reply.headers) {
    // "Access-Control-" is 15 characters long, so the first 15 of each name are compared, and a
    // shorter name is simply taken whole. Case is ignored because HTTP header names have none;
    // "access-control-allow-origin" is caught as well.
    EXPECT_FALSE(SameIgnoringAsciiCase(name.substr(0, 15), "Access-Control-")) << what << name;
  }
}

// GoogleTest makes a new fixture object for each test, so each test has a server process of its
// own. That is why one test may stop its server without disturbing the others.
class ServeApiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test sends requests to a
    // server that did not start. The program's own messages are shown with the failure.
    ASSERT_TRUE(server_.Start(TALVORX2_PROGRAM, RowOneAndOwnFiles(), kDataFolder))
        << server_.errors();
  }

  // ASSERT macros need a function that returns void, so a missing reply is recorded with EXPECT
  // and an empty HttpReply is returned. The test then goes on and fails again at its own checks on
  // the status or the body.
  HttpReply Get(const std::string& path) {
    std::optional<HttpReply> reply = Exchange(server_.port(), HttpRequest("GET", path, host()));
    EXPECT_TRUE(reply.has_value()) << path;
    return reply.value_or(HttpReply{});
  }
  HttpReply Post(const std::string& path, const std::string& body) {
    std::optional<HttpReply> reply =
        Exchange(server_.port(), HttpRequest("POST", path, host(), body));
    EXPECT_TRUE(reply.has_value()) << path << " " << body;
    return reply.value_or(HttpReply{});
  }
  std::string host() const { return server_.host(); }

  ServedProgram server_;
};

// The expected digests are not written down here but taken from records of identify, so a change
// to the data files needs no change to them. The species and test counts, on the other hand, are
// fixed numbers.
TEST_F(ServeApiTest, TheDatabasesAreListedWithTheirCountsAndTheirFilesDigests) {
  const HttpReply reply = Get("/api/databases");
  ASSERT_EQ(reply.status, 200);
  EXPECT_EQ(reply.Header("Content-Type"), "application/json; charset=utf-8");
  EXPECT_EQ(reply.Header("Cache-Control"), "no-store");
  ExpectEveryResponsesHeaders(reply, "databases");
  const json list = json::parse(reply.body);
  EXPECT_EQ(list["program"], "talvorx2 1.0.0");
  EXPECT_EQ(list["perfect_score"], true);
  // The size is asserted before the two elements are used, because operator[] on a const json
  // array does not check its index.
  ASSERT_EQ(list["databases"].size(), 2u);
  const json& row = list["databases"][0];
  const json& own = list["databases"][1];
  EXPECT_EQ(row["id"], "row-1");
  EXPECT_EQ(row["title"], "Row 1: Enterobacteriaceae (menu 1)");
  EXPECT_EQ(row["row"], 1);
  EXPECT_EQ(row["species_count"], 42);
  EXPECT_EQ(row["test_count"], 18);
  EXPECT_EQ(own["id"], "files-1");
  EXPECT_EQ(own["title"], kOwnFiles[0] + ", " + kOwnFiles[1] + ", " + kOwnFiles[2]);
  // json(kOwnFiles) turns the vector into a JSON array, so the comparison covers the length, the
  // order and each name.
  EXPECT_EQ(own["files"], json(kOwnFiles));
  EXPECT_EQ(own["species_count"], 8);
  EXPECT_EQ(own["test_count"], 10);
  // The digests are those identify's records name.
  const std::string row_record =
      IdentifyJson(TALVORX2_PROGRAM, "E1,++-----+-0+---++0+\n", {"--row", "1"}).out;
  // The isolate serves only to obtain a record, but it must have one result for each test: 18
  // characters here, 10 for the files' database below. The whole digest arrays are compared.
  EXPECT_EQ(row["sha256"], json::parse(row_record)["database"]["sha256"]);
  const std::string own_record = IdentifyJson(TALVORX2_PROGRAM, "S1,---0-++---\n",
                                              {"--files", kOwnFiles[0], kOwnFiles[1], kOwnFiles[2]})
                                     .out;
  EXPECT_EQ(own["sha256"], json::parse(own_record)["database"]["sha256"]);
  // A SHA-256 digest has 256 bits, and at 4 bits a hexadecimal digit that makes 64 characters.
  EXPECT_EQ(row["sha256"][0].get<std::string>().size(), 64u);
}

// The expected names come from the program's own export command, run in the same folder, so the
// API and the export are held to the same names in the same order.
TEST_F(ServeApiTest, ADatabaseNamesItsTestsInOrderAndItsSpecies) {
  ScriptedOptions options;
  options.folder = kDataFolder;
  options.arguments = {"export", "--row", "1", "--format", "tsv"};
  const std::string table = RunScripted("", options).out;
  // The table's header holds the test names, each further line a species first.
  std::vector<std::string> tests;
  std::vector<std::string> species;
  size_t line_start = 0;
  // Each pass takes one line, up to but not including its line end, and moves past it. Text after
  // the last line end would not be read.
  for (size_t line_end; (line_end = table.find('\n', line_start)) != std::string::npos;
       line_start = line_end + 1) {
    const std::string line = table.substr(line_start, line_end - line_start);
    if (line_start == 0) {
      // The loop starts at the first tab, so the heading of the species column is skipped. With
      // "x", tab, "A", tab, "B", the tabs are at 1 and 3: the first pass takes 3 - 1 - 1 = 1
      // character from position 2, "A". In the second, next is npos, the count is larger than what
      // is left, substr stops at the end of the line with "B", and npos ends the loop.
      for (size_t tab = line.find('\t'); tab != std::string::npos;) {
        const size_t next = line.find('\t', tab + 1);
        tests.push_back(line.substr(tab + 1, next - tab - 1));
        tab = next;
      }
    } else {
      // If a line had no tab, find would give npos and the whole line would be taken as the
      // species.
      species.push_back(line.substr(0, line.find('\t')));
    }
  }
  // An export that failed would leave both lists empty; the test stops here instead of comparing
  // the server's answer with nothing.
  ASSERT_EQ(tests.size(), 18u);
  const HttpReply reply = Get("/api/databases/row-1");
  ASSERT_EQ(reply.status, 200);
  const json database = json::parse(reply.body);
  EXPECT_EQ(database["id"], "row-1");
  EXPECT_EQ(database["tests"], json(tests));
  EXPECT_EQ(database["species"], json(species));
  const json own = json::parse(Get("/api/databases/files-1").body);
  EXPECT_EQ(own["tests"].size(), 10u);
  EXPECT_EQ(own["species"][0], "Staphylococcus aureus");
}

// Each case states one isolate twice, as a JSON request and as a line of identify's input, and the
// two answers must be equal as bytes, the line end of the record included. A change to the record
// format must therefore reach both ways in.
TEST_F(ServeApiTest, AnIdentificationIsIdentifysJsonLineByteForByte) {
  const struct {
    // The bodies vary the spelling and not the meaning: results as a string or as an array, blanks
    // between results, blanks and a tab around the strain, no strain at all. The strain holding a
    // comma shows that its line is divided at the last comma, not the first.
    std::string body;
    std::string line;  // the same isolate as identify reads it
    std::vector<std::string> database;
    // These repeat the accept and atypical members of the body as command-line options, so the two
    // must be changed together. The pair 1 and 0 uses the ends of the ranges that are still
    // allowed.
    std::vector<std::string> thresholds;
  } cases[] = {
      {R"({"database":"row-1","strain":"E1","results":"++-----+-0+---++0+"})",
       "E1,++-----+-0+---++0+",
       {"--row", "1"},
       {}},
      {R"({"database":"row-1","strain":"E2","results":["+","+","-","-","-","-","-","+","-","0",)"
       R"("+","-","-","-","+","+","0","+"]})",
       "E2,++-----+-0+---++0+",
       {"--row", "1"},
       {}},
      {R"({"database":"row-1","strain":" \tP1  ","results":"- + + + + + + - - + + + + - + - - -"})",
       "P1,-++++++--++++-+---",
       {"--row", "1"},
       {}},
      {R"({"database":"row-1","strain":"all +","results":"++++++++++++++++++"})",
       "all +,++++++++++++++++++",
       {"--row", "1"},
       {}},
      {R"({"database":"row-1","strain":"none","results":"000000000000000000"})",
       "none,000000000000000000",
       {"--row", "1"},
       {}},
      {R"({"database":"row-1","strain":"Äb \"q\", <i>","results":"++-----+-0+---++0+"})",
       "Äb \"q\", <i>,++-----+-0+---++0+",
       {"--row", "1"},
       {}},
      {R"({"database":"row-1","results":"++-----+-0+---++0+"})",
       ",++-----+-0+---++0+",
       {"--row", "1"},
       {}},
      {R"({"database":"row-1","strain":"E3","results":"++-----+-0+---++0+","accept":0.98,)"
       R"("atypical":0.5})",
       "E3,++-----+-0+---++0+",
       {"--row", "1"},
       {"--accept", "0.98", "--atypical", "0.5"}},
      {R"({"database":"row-1","strain":"E4","results":"++-----+-0+---++0+","accept":1,)"
       R"("atypical":0})",
       "E4,++-----+-0+---++0+",
       {"--row", "1"},
       {"--accept", "1", "--atypical", "0"}},
      {R"({"database":"files-1","strain":"S1","results":"---0-++---"})",
       "S1,---0-++---",
       {"--files", kOwnFiles[0], kOwnFiles[1], kOwnFiles[2]},
       {}},
  };
  for (const auto& test : cases) {
    const Outcome identified =
        IdentifyJson(TALVORX2_PROGRAM, test.line + "\n", test.database, test.thresholds);
    // Without this check a failed identify, with its empty output, would be compared as if it were
    // the expected record.
    ASSERT_EQ(identified.status, 0) << identified.err;
    const HttpReply reply = Post("/api/identify", test.body);
    EXPECT_EQ(reply.status, 200) << test.body << reply.body;
    EXPECT_EQ(reply.Header("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(reply.Header("Cache-Control"), "no-store");
    EXPECT_EQ(reply.body, identified.out) << test.body;
  }
}

TEST_F(ServeApiTest, ABatchAnswersARecordForEachIsolateAndAnErrorForEachBadLineInOrder) {
  const std::string good[] = {"E1,++-----+-0+---++0+", "P1 , - ++++++--++++-+---",
                              "all +,++++++++++++++++++"};
  // Lines 1, 4 and 7 hold isolates, 3 and 6 faults; a comment, an empty line and the line ends
  // of three systems besides.
  const std::string body = "\xEF\xBB\xBF" + good[0] + "\r\n# a comment\nno comma here\r" + good[1] +
                           "\n\nE5,++-\n" + good[2];
  // Only the three sound lines are given here, so the output is the records alone, to be joined
  // with the error lines below. The threshold is written 0.5 here and 5e-1 in the request; equal
  // records show that both spellings are read as the same number.
  const Outcome records =
      IdentifyJson(TALVORX2_PROGRAM, good[0] + "\n" + good[1] + "\n" + good[2] + "\n",
                   {"--row", "1"}, {"--accept", "0.5"});
  ASSERT_EQ(records.status, 0);
  // identify names the same faults, at the same lines of the same input.
  const Outcome faults = IdentifyJson(TALVORX2_PROGRAM, body, {"--row", "1"});
  EXPECT_EQ(faults.err, "-:3: no comma between strain and results\n-:6: 3 results for 18 tests\n");
  std::vector<std::string> record_lines;
  // The + 1 keeps the line end with each record, so the pieces can be joined with the error lines
  // without adding any.
  for (size_t start = 0, end; (end = records.out.find('\n', start)) != std::string::npos;
       start = end + 1) {
    record_lines.push_back(records.out.substr(start, end - start + 1));
  }
  ASSERT_EQ(record_lines.size(), 3u);
  // The errors stand between the records, where their lines stood in the input. The comment and
  // the empty line leave nothing in the answer.
  const std::string expected = record_lines[0] +
                               R"({"line":3,"error":"no comma between strain and results"})"
                               "\n" +
                               record_lines[1] +
                               R"({"line":6,"error":"3 results for 18 tests"})"
                               "\n" +
                               record_lines[2];
  const HttpReply reply = Post("/api/identify/batch?database=row-1&accept=5e-1", body);
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.Header("Content-Type"), "application/x-ndjson; charset=utf-8");
  // The answer comes in chunks, but the body compared below is the joined text, without the chunk
  // sizes.
  EXPECT_EQ(reply.Header("Transfer-Encoding"), "chunked");
  EXPECT_EQ(reply.Header("Cache-Control"), "no-store");
  ExpectEveryResponsesHeaders(reply, "batch");
  EXPECT_EQ(reply.body, expected);
}

TEST_F(ServeApiTest, ThePageItsFilesAndTheIconAreServedFromTheProgram) {
  const struct {
    const char* path;
    const char* type;
    // This is a std::string because the icon's first bytes include zeros. Its length of 4 is given
    // explicitly, as a C string would end at the first zero.
    std::string begins;
  } cases[] = {
      {"/", "text/html; charset=utf-8", "<!DOCTYPE html>"},
      {"/page.js", "text/javascript; charset=utf-8", "'use strict';"},
      {"/page.css", "text/css; charset=utf-8", ""},
      {"/favicon.ico", "image/x-icon", std::string("\0\0\1\0", 4)},
  };
  for (const auto& test : cases) {
    const HttpReply reply = Get(test.path);
    EXPECT_EQ(reply.status, 200) << test.path;
    EXPECT_EQ(reply.Header("Content-Type"), test.type) << test.path;
    EXPECT_GT(reply.body.size(), 8u) << test.path;
    // rfind with position 0 can match only at the very start, so a result of 0 means that the body
    // begins with the text.
    EXPECT_EQ(reply.body.rfind(test.begins, 0), 0u) << test.path;
    ExpectEveryResponsesHeaders(reply, test.path);
    // A reply to HEAD announces the length of the body but sends none. The flag tells the reader
    // so; otherwise it would wait for bytes that do not come.
    const std::optional<HttpReply> head =
        Exchange(server_.port(), HttpRequest("HEAD", test.path, host()), /*after_head=*/true);
    ASSERT_TRUE(head.has_value()) << test.path;
    EXPECT_EQ(head->status, 200) << test.path;
    EXPECT_EQ(head->Header("Content-Length"), std::to_string(reply.body.size())) << test.path;
  }
  const std::string page = Get("/").body;
  EXPECT_NE(page.find(R"(<script src="/page.js")"), std::string::npos);
  EXPECT_NE(page.find(R"(<link rel="stylesheet" href="/page.css")"), std::string::npos);
}

TEST_F(ServeApiTest, EveryRefusalHasItsStatusAndAJsonErrorAndTheServerAnswersOn) {
  const std::string h = host();
  // The braces are left out so that a case can add one more member, as in "{" + e1 +
  // R"(,"accept":0})". The isolate itself is valid, so the added member or header is the reason
  // for the refusal.
  const std::string e1 = R"("database":"row-1","strain":"E1","results":"++-----+-0+---++0+")";
  // 200000 opening brackets are far below the size limit, so it is the nesting that is tested: the
  // body must be answered with 400 and must not bring the server down.
  const std::string deep(200000, '[');
  const struct {
    // Requests are whole texts, so a case can leave out or repeat a header that HttpRequest would
    // write. The one with Content-Length 8388609, which is 8 x 1024 x 1024 + 1, sends no body: the
    // 413 must come from the announced length alone.
    std::string request;
    int status;
    // The methods a 405 must name in its Allow header; with the other refusals the header's value
    // must be empty.
    const char* allow;
  } cases[] = {
      {HttpRequest("GET", "/nowhere", h), 404, ""},
      {HttpRequest("GET", "/api/databases/row-2", h), 404, ""},
      {HttpRequest("GET", "/api/databases/", h), 404, ""},
      {HttpRequest("GET", "/../data/CLNDAT.dat", h), 404, ""},
      {HttpRequest("POST", "/api/identify", h, R"({"database":"row-9","results":"+"})"), 404, ""},
      {HttpRequest("PUT", "/api/identify", h, "{}"), 405, "POST"},
      {HttpRequest("GET", "/api/identify", h), 405, "POST"},
      {HttpRequest("POST", "/api/databases", h, "{}"), 405, "GET, HEAD"},
      {HttpRequest("DELETE", "/", h), 405, "GET, HEAD"},
      {HttpRequest("OPTIONS", "/api/identify", h, "", "Origin: http://evil.example\r\n"), 405,
       "POST"},
      {"POST /api/identify HTTP/1.1\r\nHost: " + h + "\r\n\r\n", 411, ""},
      {"POST /api/identify HTTP/1.1\r\nHost: " + h +
           "\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n",
       411, ""},
      {"POST /api/identify HTTP/1.1\r\nHost: " + h + "\r\nContent-Length: 8388609\r\n\r\n", 413,
       ""},
      {HttpRequest("GET", "/api/databases", "evil.example:" + std::to_string(server_.port())), 421,
       ""},
      {HttpRequest("GET", "/api/databases", "localhost"), 421, ""},
      {HttpRequest("GET", "/api/databases", ""), 400, ""},
      {"GET / HTTP/1.0\r\n\r\n", 400, ""},
      {HttpRequest("GET", "/", h, "", "Host: " + h + "\r\n"), 400, ""},
      {HttpRequest("POST", "/api/identify", h, "{" + e1 + "}", "Origin: http://evil.example\r\n"),
       403, ""},
      {HttpRequest("POST", "/api/identify", h, "{" + e1 + "}", "Origin: null\r\n"), 403, ""},
      {HttpRequest("POST", "/api/identify", h, "{" + e1 + "}",
                   "Origin: http://" + h + "\r\nOrigin: http://evil.example\r\n"),
       403, ""},
      {HttpRequest("POST", "/api/identify", h, "not json"), 400, ""},
      {HttpRequest("POST", "/api/identify", h, "[1]"), 400, ""},
      {HttpRequest("POST", "/api/identify", h, deep), 400, ""},
      {HttpRequest("POST", "/api/identify", h, R"({"database":"row-1","results":"+"})"), 400, ""},
      {HttpRequest("POST", "/api/identify", h, R"({"database":1,"results":"+"})"), 400, ""},
      {HttpRequest("POST", "/api/identify", h, R"({"database":"row-1"})"), 400, ""},
      {HttpRequest("POST", "/api/identify", h,
                   R"({"database":"row-1","results":"++-----+-0+---++0x"})"),
       400, ""},
      {HttpRequest("POST", "/api/identify", h,
                   R"({"database":"row-1","results":"++-----+-0+---+,+0+"})"),
       400, ""},
      {HttpRequest("POST", "/api/identify", h,
                   R"({"database":"row-1","results":["++","-","-","-","-","-","+","-","0","+",)"
                   R"("-","-","-","+","+","0","+"]})"),
       400, ""},
      {HttpRequest("POST", "/api/identify", h, "{" + e1 + R"(,"accept":0})"), 400, ""},
      {HttpRequest("POST", "/api/identify", h, "{" + e1 + R"(,"accept":1.5})"), 400, ""},
      {HttpRequest("POST", "/api/identify", h, "{" + e1 + R"(,"accept":"0.9"})"), 400, ""},
      {HttpRequest("POST", "/api/identify", h, "{" + e1 + R"(,"atypical":1})"), 400, ""},
      {HttpRequest("POST", "/api/identify", h, "{" + e1 + R"(,"atypical":-0.1})"), 400, ""},
      {HttpRequest("POST", "/api/identify", h, "{" + e1 + R"(,"strain2":"x"})"), 400, ""},
      {HttpRequest("POST", "/api/identify", h,
                   R"({"database":"row-1","strain":"\xFF","results":"++-----+-0+---++0+"})"),
       400, ""},
      {HttpRequest("POST", "/api/identify", h,
                   "{\"database\":\"row-1\",\"strain\":\"\xC3\",\"results\":\"+\"}"),
       400, ""},
      {HttpRequest("POST", "/api/identify/batch", h, "E1,+\n"), 400, ""},
      {HttpRequest("POST", "/api/identify/batch?database=row-5", h, "E1,+\n"), 404, ""},
      {HttpRequest("POST", "/api/identify/batch?database=row-1&accept=2", h, "E1,+\n"), 400, ""},
      {HttpRequest("POST", "/api/identify/batch?database=row-1&atypical=x", h, "E1,+\n"), 400, ""},
      {HttpRequest("GET", "/", h, "",
                   [] {
                     std::string lines;
                     // k runs from 0 to 64, which makes 65 short lines, so it is their number that
                     // leads to 431. The case after this one reaches the same status with a single
                     // line of 40000 characters.
                     for (int k = 0; k < 65; ++k)
                       lines += "X-Line-" + std::to_string(k) + ": 1\r\n";
                     return lines;
                   }()),
       431, ""},
      {HttpRequest("GET", "/", h, "", "X-Long: " + std::string(40000, 'a') + "\r\n"), 431, ""},
  };
  for (const auto& test : cases) {
    // Some requests are hundreds of thousands of characters long; the first 60 are enough to tell
    // which case failed.
    const std::string what = test.request.substr(0, 60);
    const std::optional<HttpReply> reply = Exchange(server_.port(), test.request);
    ASSERT_TRUE(reply.has_value()) << what;
    EXPECT_EQ(reply->status, test.status) << what << "\n" << reply->body;
    EXPECT_EQ(reply->Header("Content-Type"), "application/json; charset=utf-8") << what;
    EXPECT_EQ(reply->Header("Cache-Control"), "no-store") << what;
    ExpectEveryResponsesHeaders(*reply, what);
    // With the last argument false, parse throws nothing and returns a discarded value for text
    // that is not JSON. That value is not an object, so the next check fails and shows the body.
    const json error = json::parse(reply->body, nullptr, false);
    ASSERT_TRUE(error.is_object()) << what << reply->body;
    EXPECT_TRUE(error["error"].is_string()) << what << reply->body;
    EXPECT_EQ(error.size(), 1u) << what;
    EXPECT_EQ(reply->Header("Allow"), test.allow) << what;
  }
  EXPECT_EQ(Get("/api/databases").status, 200);
  // SIGTERM must lead to an orderly end with status 0 even after all these refusals. The messages
  // are read after the program has ended, and must be empty: a refusal is told to the client and
  // not written to standard error.
  EXPECT_EQ(server_.StopWith(SIGTERM), 0) << server_.errors();
  EXPECT_EQ(server_.errors(), "");
}

// Requests the HTTP library cannot read get its own refusal (without a Content-Type, the one
// thing of theirs the server cannot set) or a closed connection; none is a 500, and the server
// answers on.
TEST_F(ServeApiTest, RequestsTheLibraryCannotReadAreRefusedAndTheServerAnswersOn) {
  // Unlike h in the test before, this is the complete header line with its line end, ready to be
  // placed in a request written by hand.
  const std::string h = "Host: " + host() + "\r\n";
  const struct {
    // The announced length in the 413 case is larger than 64 bits can hold, and still must be
    // refused as too large rather than as unreadable. The last request has its length given as 11
    // because it contains zero bytes.
    std::string request;
    int status;  // 0: the connection is closed unanswered
  } cases[] = {
      {"GET / HTTP/2.0\r\n" + h + "\r\n", 505},
      {"GET / HTTP/9.9\r\n" + h + "\r\n", 505},
      {"GET / HTTP/1.1\r\n" + h + "NoColonHere\r\n\r\n", 400},
      {"GET / HTTP/1.1\r\n" + h + "Content-Length: abc\r\n\r\n", 400},
      {"POST /api/identify HTTP/1.1\r\n" + h + "Content-Length: 99999999999999999999999\r\n\r\n",
       413},
      {"GET / HTTP/1.1\r\n" + h + "X-Long: " + std::string(200000, 'a') + "\r\n\r\n", 431},
      {"GET\r\n\r\n", 0},
      {std::string("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11) + "\r\n\r\n", 0},
  };
  for (const auto& test : cases) {
    const std::string what = test.request.substr(0, 40);
    // Each case opens its own connection, since the server may close it after such a request. It
    // is used directly, not through Exchange, so that a close without an answer can be told from a
    // reply.
    TestConnection connection;
    ASSERT_TRUE(connection.Connect(server_.port()));
    ASSERT_TRUE(connection.Send(test.request));
    if (test.status == 0) {
      EXPECT_TRUE(connection.EndsUnanswered()) << what;
      continue;
    }
    const std::optional<HttpReply> reply = connection.Read();
    ASSERT_TRUE(reply.has_value()) << what;
    EXPECT_EQ(reply->status, test.status) << what;
  }
  EXPECT_EQ(Get("/api/databases").status, 200);
}

TEST_F(ServeApiTest, ARefusalSaysWhatIsWrongInWords) {
  const struct {
    std::string path;
    std::string body;
    // The texts are compared in full, so a change of wording in the program must be made here too.
    // The case "+-?" has 3 results for 18 tests as well as a wrong character, and the character is
    // the fault that is named.
    const char* error;
  } cases[] = {
      {"/api/identify", R"({"database":"row-1","results":"+-"})", "2 results for 18 tests"},
      {"/api/identify", R"({"database":"row-1","results":"+-?"})",
       "\"?\" is not a result (+, - or 0)"},
      {"/api/identify", R"({"database":"row-7","results":"+"})", "no database row-7"},
      {"/api/identify", R"({"database":"row-1","results":"++-----+-0+---++0+","accept":0})",
       "accept takes a score above 0 and at most 1"},
      {"/api/identify/batch?database=row-1&atypical=1", "",
       "atypical takes a typicality from 0 to below 1, not 1"},
  };
  for (const auto& test : cases) {
    const HttpReply reply = Post(test.path, test.body);
    EXPECT_EQ(json::parse(reply.body)["error"], test.error) << test.body;
  }
}

TEST(ServeHostTest, TheLoopbackNamesTheBoundAddressAndTheGivenNamesAreAnswered) {
  // This test starts its own server because it needs the --host option, which the fixture does not
  // pass.
  ServedProgram server;
  ASSERT_TRUE(server.Start(TALVORX2_PROGRAM, {"--row", "1", "--host", "Bench.Lab"}, kDataFolder));
  const std::string port = std::to_string(server.port());
  const struct {
    // The value of the Host header, made at run time because the port is known only once the
    // server has started. The name must match without regard to case and the port exactly:
    // "localhost:1" + port puts a digit in front, so 5000 would become 15000 and be refused, and a
    // name without its port is refused too.
    std::string host;
    int status;
  } cases[] = {
      {"localhost:" + port, 200},    {"LOCALHOST:" + port, 200},
      {"127.0.0.1:" + port, 200},    {"[::1]:" + port, 200},
      {"bench.lab:" + port, 200},    {"BENCH.LAB:" + port, 200},
      {"evil.example:" + port, 421}, {"127.0.0.2:" + port, 421},
      {"localhost:1" + port, 421},   {"bench.lab", 421},
      {"localhost.:" + port, 421},
  };
  for (const auto& test : cases) {
    // The connection goes to the same port in each case, and only the Host header differs, so the
    // status depends on that name alone.
    const std::optional<HttpReply> reply =
        Exchange(server.port(), HttpRequest("GET", "/api/databases", test.host));
    ASSERT_TRUE(reply.has_value()) << test.host;
    EXPECT_EQ(reply->status, test.status) << test.host;
  }
}

// The expected records come from the same earlier program, not from talvorx2, so the server is
// compared with the identify command of its own edition.
TEST(ServeEditionTest, TheEarlierEditionServesTheSameWithoutThePerfectScore) {
  ServedProgram server;
  ASSERT_TRUE(server.Start(TALVORX_PROGRAM, {"--row", "1"}, kDataFolder));
  const json list = json::parse(
      Exchange(server.port(), HttpRequest("GET", "/api/databases", server.host()))->body);
  EXPECT_EQ(list["program"], "talvorx 1.0.0");
  EXPECT_EQ(list["perfect_score"], false);
  for (const char* line : {"E1,++-----+-0+---++0+", "all,++++++++++++++++++"}) {
    const std::string text = line;
    // The line is divided at its last comma. For "E1,++-----+-0+---++0+" that is position 2, so
    // the strain is the first 2 characters and the results start at position 3.
    const size_t comma = text.rfind(',');
    // A list of pairs that each begin with a string becomes a JSON object, and dump writes it out
    // as the body of the request.
    const json body = {{"database", "row-1"},
                       {"strain", text.substr(0, comma)},
                       {"results", text.substr(comma + 1)}};
    const std::optional<HttpReply> reply =
        Exchange(server.port(), HttpRequest("POST", "/api/identify", server.host(), body.dump()));
    ASSERT_TRUE(reply.has_value());
    const std::string expected = IdentifyJson(TALVORX_PROGRAM, text + "\n", {"--row", "1"}).out;
    EXPECT_EQ(reply->body, expected) << line;
    // The list of databases says false for the edition as a whole, whereas a candidate in a record
    // has null in this place.
    EXPECT_TRUE(json::parse(reply->body)["candidates"][0]["perfect_score"].is_null());
  }
}

}  // namespace
}  // namespace talvorx
