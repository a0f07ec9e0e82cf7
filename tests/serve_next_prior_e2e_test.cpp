// serve's next tests and priors for the specimen over a real socket: POST /api/identify with
// "next" and "prior" answers byte for byte what identify --format json --next N --prior FILE
// writes, GET /api/databases names each database's priors, and serve --prior's faults are
// identify --prior's, each at its line, with exit status 1.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "tests/http_test_client.h"
#include "tests/scripted_run.h"
#include "tests/served_program.h"
#include "tests/test_folder.h"

namespace talvorx {
namespace {

using nlohmann::json;

// Each server and program here is run with this folder, where --row finds the installed rows.
const std::string kDataFolder = std::string(TALVORX_SOURCE_DIR) + "/data";
const std::string kOwnFolder = std::string(TALVORX_SOURCE_DIR) + "/examples/own";
// The order matters: --files takes species names, then test names, then the matrix. The paths are
// absolute because the programs run in the data folder, not in the example's.
const std::vector<std::string> kOwnFiles = {kOwnFolder + "/STPORG.dat", kOwnFolder + "/STPTES.dat",
                                            kOwnFolder + "/STPDAT.dat"};

// Runs the program with its data folder set and gives back its status and both outputs. input is
// what identify reads its isolates from, one STRAIN,RESULTS a line.
Outcome RunProgram(std::vector<std::string> arguments, const std::string& input = "") {
  ScriptedOptions options;
  options.folder = kDataFolder;
  options.arguments = std::move(arguments);
  return RunScripted(input, options);
}

// Row 1's species, each name once, as its database lists them.
std::vector<std::string> RowOneSpecies() {
  // This server serves just this one question and is killed on return. It starts on port 0, so it
  // cannot clash with the fixture's own server.
  ServedProgram server;
  EXPECT_TRUE(server.Start(TALVORX2_PROGRAM, {"--row", "1"}, kDataFolder)) << server.errors();
  const std::optional<HttpReply> reply =
      Exchange(server.port(), HttpRequest("GET", "/api/databases/row-1", server.host()));
  std::vector<std::string> names;
  std::set<std::string> seen;
  // An ASSERT cannot be used in a function that returns a value, so the failure is recorded by
  // hand. The empty list then stops SetUp at its size check.
  if (!reply) {
    ADD_FAILURE() << "no reply " << server.errors();
    return names;
  }
  EXPECT_EQ(reply->status, 200) << reply->body;
  const json database = json::parse(reply->body);
  for (const json& name : database.at("species")) {
    // insert's second is true just for the first sight of a name, so names keeps the database's
    // order without repeats. A repeat would put a species twice in the prior's table, which the
    // fault test below shows ends with status 1.
    if (seen.insert(name.get<std::string>()).second) names.push_back(name.get<std::string>());
  }
  return names;
}

// A prior's table naming every species of row 1: weight 1, or heavy's weight for that one.
std::string PriorTable(const std::vector<std::string>& species, const std::string& heavy,
                       const std::string& weight) {
  std::string table = "species\tweight\n";
  for (const std::string& name : species) {
    // With heavy "Klebsiella variicola" and weight "10", that species gets the line "Klebsiella
    // variicola\t10" and the others get 1. An empty heavy matches no species name, so the weights
    // are then equal.
    table += name + "\t" + (name == heavy ? weight : "1") + "\n";
  }
  return table;
}

class ServeNextPriorTest : public ::testing::Test {
 protected:
  // The tables must be written before the server starts, since their paths are among its
  // arguments, and the species must be known before the tables. That is why a first server is
  // asked for them.
  void SetUp() override {
    const std::vector<std::string> species = RowOneSpecies();
    // Stops here when RowOneSpecies came back empty, before a table holding only its header
    // reaches the server.
    ASSERT_GT(species.size(), 10u);
    blood_ = folder_.Write("blood.tsv", PriorTable(species, "Klebsiella variicola", "10"));
    even_ = folder_.Write("even.tsv", PriorTable(species, "", "1"));
    // Each --prior is NAME=ID:FILE: the name requests use, the database it belongs to and the
    // table. --files comes last, and its three paths are appended below.
    std::vector<std::string> arguments = {
        "--row",  "1", "--prior", "blood=row-1:" + blood_, "--prior", "even=row-1:" + even_,
        "--files"};
    arguments.insert(arguments.end(), kOwnFiles.begin(), kOwnFiles.end());
    ASSERT_TRUE(server_.Start(TALVORX2_PROGRAM, arguments, kDataFolder)) << server_.errors();
  }

  HttpReply Post(const std::string& body) {
    std::optional<HttpReply> reply =
        Exchange(server_.port(), HttpRequest("POST", "/api/identify", server_.host(), body));
    // EXPECT, because this returns a value. Without a reply the caller gets a default HttpReply,
    // and its own checks then run on that.
    EXPECT_TRUE(reply.has_value()) << body;
    return reply.value_or(HttpReply{});
  }

  // Declared before server_, so it is destroyed after it: the program is gone before the folder
  // with its priors is.
  TestFolder folder_;
  std::string blood_;
  std::string even_;
  ServedProgram server_;
};

TEST_F(ServeNextPriorTest, NextAndPriorAnswerIdentifysJsonLineByteForByte) {
  const std::vector<std::string> row1 = {"--row", "1"};
  const std::vector<std::string> own = {"--files", kOwnFiles[0], kOwnFiles[1], kOwnFiles[2]};
  // Each case states one question twice: as the JSON body for the server, and as the isolate line
  // with the database and further arguments for identify.
  const struct {
    std::string body;
    std::string line;
    std::vector<std::string> database;
    std::vector<std::string> more;
  } cases[] = {
      {R"({"database":"row-1","strain":"P","results":"++-0-0-+-0+-0-++0+","next":5})",
       "P,++-0-0-+-0+-0-++0+",
       row1,
       {"--next", "5"}},
      {R"({"database":"row-1","strain":"Z","results":"000000000000000000","next":50})",
       "Z,000000000000000000",
       row1,
       {"--next", "50"}},
      {R"({"database":"row-1","strain":"K","results":"--++-+-+----++++++","prior":"blood"})",
       "K,--++-+-+----++++++",
       row1,
       {"--prior", "blood"}},
      {R"({"database":"row-1","strain":"K","results":"--++-+-+----++++++","prior":"even"})",
       "K,--++-+-+----++++++",
       row1,
       {"--prior", "even"}},
      {R"({"database":"row-1","strain":"Q","results":"--++-+-+0000++++++","prior":"blood",)"
       R"("next":3,"accept":0.5,"atypical":0.2})",
       "Q,--++-+-+0000++++++",
       row1,
       {"--prior", "blood", "--next", "3", "--accept", "0.5", "--atypical", "0.2"}},
      {R"({"database":"files-1","strain":"S","results":"---0-+0---","next":2})",
       "S,---0-+0---",
       own,
       {"--next", "2"}},
  };
  for (const auto& test : cases) {
    std::vector<std::string> arguments = {"identify", "--format", "json"};
    arguments.insert(arguments.end(), test.database.begin(), test.database.end());
    for (const std::string& more : test.more) {
      // The server knows a prior by name, while identify takes its file. "blood" and "even"
      // therefore become the paths written in SetUp, and other arguments such as "--next" and "5"
      // pass unchanged.
      arguments.push_back(more == "blood" ? blood_ : more == "even" ? even_ : more);
    }
    const Outcome identified = RunProgram(arguments, test.line + "\n");
    // A failed identify would give no answer worth comparing with, so the test stops here.
    ASSERT_EQ(identified.status, 0) << identified.err;
    const HttpReply reply = Post(test.body);
    EXPECT_EQ(reply.status, 200) << test.body << reply.body;
    // The comparison is of raw text, not parsed JSON, so member order, number format and the
    // closing newline count too.
    EXPECT_EQ(reply.body, identified.out) << test.body;
  }
  // The prior moves the best match; equal weights move nothing but name the prior.
  const std::string k = R"({"database":"row-1","strain":"K","results":"--++-+-+----++++++")";
  // k is a body without its closing brace. Adding "}" asks without a prior, and the two below add
  // a "prior" member before closing it.
  const json plain = json::parse(Post(k + "}").body);
  const json blood = json::parse(Post(k + R"(,"prior":"blood"})").body);
  // Not const, unlike the other two: its "prior" member is taken out below before the comparison.
  json even = json::parse(Post(k + R"(,"prior":"even"})").body);
  EXPECT_NE(blood.at("candidates")[0], plain.at("candidates")[0]);
  EXPECT_EQ(blood.at("candidates")[0].at("species"), "Klebsiella variicola");
  // The answer names the table by the path given to --prior, not by the name the request used.
  EXPECT_EQ(even.at("prior").at("file"), even_);
  even.erase("prior");
  // Once the prior's own member is gone, the whole answer must equal the one without a prior:
  // equal weights change no candidate and no figure.
  EXPECT_EQ(even, plain);
}

TEST_F(ServeNextPriorTest, TheDatabasesNameTheirPriorsAndBadAsksAreRefused) {
  const std::optional<HttpReply> list =
      Exchange(server_.port(), HttpRequest("GET", "/api/databases", server_.host()));
  ASSERT_TRUE(list.has_value());
  const json databases = json::parse(list->body).at("databases");
  // The indexes rest on the order of the databases: the row first, then the set given by --files.
  // A prior belongs to the one database named in its ID, so the second lists none.
  EXPECT_EQ(databases.at(0).at("priors"), json::parse(R"(["blood","even"])"));
  EXPECT_EQ(databases.at(1).at("priors"), json::array());
  const std::string e = R"("database":"row-1","results":"++-----+-0+---++0+")";
  // A "next" that is not a whole number from 1 to 50 is 400, and so is a prior that is not a
  // string. 18446744073709551615 is 2^64 - 1, which would turn into -1 if squeezed into a signed
  // 64-bit number. A string naming no prior of that database is 404: a path counts as just another
  // unknown name, and "blood" is unknown to files-1.
  const struct {
    std::string body;
    int status;
  } cases[] = {
      {"{" + e + R"(,"next":0})", 400},
      {"{" + e + R"(,"next":51})", 400},
      {"{" + e + R"(,"next":1.5})", 400},
      {"{" + e + R"(,"next":"5"})", 400},
      {"{" + e + R"(,"next":-1})", 400},
      {"{" + e + R"(,"next":18446744073709551615})", 400},
      {"{" + e + R"(,"next":null})", 400},
      {"{" + e + R"(,"prior":3})", 400},
      {"{" + e + R"(,"prior":"none"})", 404},
      {"{" + e + R"(,"prior":"/etc/passwd"})", 404},
      {R"({"database":"files-1","results":"---0-++---","prior":"blood"})", 404},
  };
  for (const auto& test : cases) {
    const HttpReply reply = Post(test.body);
    EXPECT_EQ(reply.status, test.status) << test.body << reply.body;
    EXPECT_TRUE(json::parse(reply.body).contains("error")) << test.body;
  }
  // The lowest value allowed succeeds with the same body, so the refusals above come from the
  // member added and not from the rest of the request.
  EXPECT_EQ(Post("{" + e + R"(,"next":1})").status, 200);
}

// Uses no fixture, because these servers must end by themselves before serving.
TEST(ServePriorFaults, EachFaultIsIdentifysAtItsLineWithStatusOne) {
  TestFolder folder;
  // An unknown species, a species given twice, and a table without a header line whose weights are
  // negative and not a number.
  const std::string tables[] = {
      "species,weight\nNo such species,1\n",
      "species,weight\nEscherichia coli,1\nEscherichia coli,2\n",
      "Escherichia coli,-1\nKlebsiella variicola,x\n",
  };
  for (const std::string& table : tables) {
    const std::string prior = folder.Write("P.csv", table);
    const Outcome identified = RunProgram({"identify", "--row", "1", "--prior", prior}, "E,+\n");
    ASSERT_EQ(identified.status, 1) << identified.err;
    // The table is the same file in both runs, so any difference in standard error comes from
    // serve itself.
    const Outcome served =
        RunProgram({"serve", "--port", "0", "--row", "1", "--prior", "p=row-1:" + prior});
    EXPECT_EQ(served.status, 1) << table;
    EXPECT_EQ(served.out, "") << table;
    EXPECT_EQ(served.err, identified.err) << table;
    // rfind from position 0 tries that position alone, so this asks whether the text begins with
    // the table's path.
    EXPECT_EQ(served.err.rfind(prior + ":", 0), 0u) << served.err;
  }
  // The ID is well formed but row 2 is not served here. The message is about the database and says
  // nothing of the file x.
  const Outcome elsewhere =
      RunProgram({"serve", "--port", "0", "--row", "1", "--prior", "p=row-2:x"});
  EXPECT_EQ(elsewhere.status, 1);
  EXPECT_EQ(elsewhere.err, "talvorx2: --prior p: no database row-2\n");
  const Outcome missing = RunProgram(
      {"serve", "--port", "0", "--row", "1", "--prior", "p=row-1:" + folder.File("none")});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find(folder.File("none")), std::string::npos) << missing.err;
  // In turn: no separator at all, an empty name, no file part, an empty ID and an empty file.
  // These are faults of the command line, hence 64 and not the 1 of a faulty table.
  for (const char* bad : {"p", "=row-1:x", "p=row-1", "p=:x", "p=row-1:"}) {
    const Outcome refused = RunProgram({"serve", "--port", "0", "--row", "1", "--prior", bad});
    EXPECT_EQ(refused.status, 64) << bad;
    EXPECT_NE(refused.err.find("--prior takes NAME=ID:FILE"), std::string::npos) << refused.err;
  }
}

}  // namespace
}  // namespace talvorx
