// identify's next tests and its prior for the specimen, run through the real program on
// catalogue row 1: what each format shows, a prior that changes the best match, one of equal
// weights that changes no byte, and each fault of a prior's table at its line.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/scripted_run.h"
#include "tests/test_folder.h"

namespace talvorx {
namespace {

const std::string kDataFolder = std::string(TALVORX_SOURCE_DIR) + "/data";

Outcome Identify(const std::vector<std::string>& options, const std::string& isolates) {
  ScriptedOptions run;
  run.arguments = {"identify", "--row", "1"};
  run.arguments.insert(run.arguments.end(), options.begin(), options.end());
  run.folder = kDataFolder;
  return RunScripted(isolates, run);
}

std::string RowOneIsolates() {
  std::ifstream in(std::string(TALVORX_SOURCE_DIR) + "/tests/golden/row1.isolates",
                   std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// One isolate typical of Klebsiella pneumoniae, whose row 1 holds twice: the two share the score.
constexpr const char* kKlebsiella = "K,--++-+-+----++++++\n";

TEST(NextTestsEndToEnd, EveryFormatNamesTheSameBestTest) {
  const std::string isolates = RowOneIsolates();
  const Outcome json = Identify({"--next", "3", "--format", "json"}, isolates);
  const Outcome csv = Identify({"--next", "3", "--format", "csv"}, isolates);
  const Outcome report = Identify({"--next", "3"}, isolates);
  ASSERT_EQ(json.status, 1) << json.err;  // the golden isolates hold lines that do not fit
  EXPECT_EQ(csv.err, json.err);
  // The best next test of each strain, by json.
  std::vector<std::pair<std::string, std::string>> best;
  int with_tests = 0;
  for (const std::string& line : Lines(json.out)) {
    const nlohmann::json record = nlohmann::json::parse(line);
    const nlohmann::json& tests = record.at("next_tests");
    ASSERT_LE(tests.size(), 3u);
    double previous_gain = 1e9;
    for (const nlohmann::json& test : tests) {
      EXPECT_GT(test.at("gain_bits").get<double>(), 0.0);
      EXPECT_LE(test.at("gain_bits").get<double>(), previous_gain);
      previous_gain = test.at("gain_bits").get<double>();
      EXPECT_GT(test.at("p_positive").get<double>(), 0.0);
      EXPECT_LT(test.at("p_positive").get<double>(), 1.0);
      for (const char* outcome : {"if_positive", "if_negative"}) {
        EXPECT_TRUE(test.at(outcome).at("species").is_string());
        EXPECT_GT(test.at(outcome).at("score").get<double>(), 0.0);
      }
    }
    with_tests += !tests.empty();
    best.emplace_back(record.at("strain").get<std::string>(),
                      tests.empty() ? "" : tests[0].at("test").get<std::string>());
    EXPECT_FALSE(record.contains("prior"));
  }
  EXPECT_GE(with_tests, 3);
  // csv: the last column, on every row of the strain.
  const std::vector<std::string> rows = Lines(csv.out);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0],
            "strain,rank,species,identification_score,perfect_score,typicality,verdict,"
            "exact_score,next_test\r");
  size_t strain = 0;
  std::string previous;
  for (size_t k = 1; k < rows.size(); ++k) {
    const std::string name = rows[k].substr(0, rows[k].find(','));
    if (k > 1 && name != previous) ++strain;
    previous = name;
    ASSERT_LT(strain, best.size());
    EXPECT_EQ(name, best[strain].first);
    EXPECT_TRUE(rows[k].ends_with("," + best[strain].second + "\r")) << rows[k];
  }
  EXPECT_EQ(strain + 1, best.size());
  // The report: the section follows each verdict line, naming the same test first.
  const std::vector<std::string> lines = Lines(report.out);
  size_t verdicts = 0;
  for (size_t k = 0; k + 1 < lines.size(); ++k) {
    if (!lines[k].starts_with("Verdict: ")) continue;
    ASSERT_LT(verdicts, best.size());
    if (best[verdicts].second.empty()) {
      EXPECT_EQ(lines[k + 1], "Next tests: none");
    } else {
      EXPECT_EQ(lines[k + 1], "Next tests:");
      ASSERT_LT(k + 2, lines.size());
      EXPECT_TRUE(lines[k + 2].starts_with("1. " + best[verdicts].second + " ")) << lines[k + 2];
    }
    ++verdicts;
  }
  EXPECT_EQ(verdicts, best.size());
}

TEST(PriorEndToEnd, AWeightChangesTheBestMatch) {
  TestFolder folder;
  const std::string prior = folder.Write("prior.csv", "species,weight\nKlebsiella variicola,10\n");
  const Outcome plain = Identify({"--format", "csv"}, kKlebsiella);
  const Outcome weighed =
      Identify({"--format", "csv", "--prior", prior, "--prior-default", "1"}, kKlebsiella);
  ASSERT_EQ(weighed.status, 0) << weighed.err;
  EXPECT_EQ(Lines(plain.out).at(1).substr(0, 26), "K,1,Klebsiella pneumoniae,");
  // 10 L / (10 L + L): the two species alike, the one weighed ten times takes 10/11.
  EXPECT_EQ(Lines(weighed.out).at(1).substr(0, 31), "K,1,Klebsiella variicola,0.908,");
  // The perfect score and the typicality do not depend on the prior.
  EXPECT_EQ(Lines(weighed.out).at(1).find(",0.494969,1,low discrimination,"), 30u);
  const Outcome json =
      Identify({"--format", "json", "--prior", prior, "--prior-default", "1"}, kKlebsiella);
  const nlohmann::json record = nlohmann::json::parse(json.out);
  EXPECT_EQ(record.at("prior").at("file"), prior);
  EXPECT_EQ(record.at("prior").at("sha256").get<std::string>().size(), 64u);
  const Outcome report = Identify({"--prior", prior, "--prior-default", "1"}, kKlebsiella);
  EXPECT_EQ(Lines(report.out).at(2), "PRIOR: " + prior);
}

TEST(PriorEndToEnd, EqualWeightsChangeNoByte) {
  TestFolder folder;
  // Every species of row 1 at the same weight: one named, the rest by the default.
  const std::string prior = folder.Write("equal.tsv", "# equal\nEscherichia coli\t2.5\n");
  const std::vector<std::string> given = {"--prior", prior, "--prior-default", "2.5"};
  const std::string isolates = RowOneIsolates();
  for (const char* format : {"csv", "tsv", "report", "json"}) {
    SCOPED_TRACE(format);
    const Outcome plain = Identify({"--format", format}, isolates);
    std::vector<std::string> options = {"--format", format};
    options.insert(options.end(), given.begin(), given.end());
    const Outcome weighed = Identify(options, isolates);
    EXPECT_EQ(weighed.status, plain.status);
    EXPECT_EQ(weighed.err, plain.err);
    std::string out = weighed.out;
    // What names the prior, and nothing else, differs.
    if (std::string(format) == "report") {
      out = std::regex_replace(out, std::regex("PRIOR: [^\n]*\n"), "");
    } else if (std::string(format) == "json") {
      out = std::regex_replace(
          out, std::regex(R"(,"prior":\{"file":"[^"]*","sha256":"[0-9a-f]{64}"\})"), "");
    }
    EXPECT_NE(out, "");
    EXPECT_EQ(out, plain.out);
    // The records without a word of the prior are csv and tsv; the others name it.
    const bool named = std::string(format) == "report" || std::string(format) == "json";
    EXPECT_EQ(out != weighed.out, named);
  }
}

TEST(PriorEndToEnd, EachFaultIsNamedAtItsLineAndNothingIsWritten) {
  TestFolder folder;
  const struct {
    std::string table;
    std::vector<std::string> options;
    std::string err;
  } cases[] = {
      {"species,weight\nEscherichia coli,1\nE. coli,2\n",
       {"--prior-default", "1"},
       "P:3: error: \"E. coli\" is not a species of the database\n"},
      {"Escherichia coli,1\n\nEscherichia coli ,2\n",
       {"--prior-default", "1"},
       "P:3: error: \"Escherichia coli\" is named twice, first at line 1\n"},
      {"Escherichia coli,-2\nHafnia alvei,lots\n",
       {"--prior-default", "1"},
       "P:1: error: the weight of \"Escherichia coli\" is \"-2\", not a number at least 0\n"
       "P:2: error: the weight of \"Hafnia alvei\" is \"lots\", not a number at least 0\n"},
      {"Escherichia coli,0\n",
       {"--prior-default", "0"},
       "P: error: every weight is 0: no species could be named\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    const std::string prior = folder.Write("P", c.table);
    std::vector<std::string> options = {"--prior", prior};
    options.insert(options.end(), c.options.begin(), c.options.end());
    const Outcome run = Identify(options, kKlebsiella);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(std::regex_replace(run.err, std::regex(prior), "P"), c.err);
  }
  // A species left out, without a default: each named, the file as a whole.
  const std::string some = folder.Write("some.csv", "Escherichia coli,1\n");
  const Outcome missing = Identify({"--prior", some}, kKlebsiella);
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(Lines(missing.err).size(), 41u);
  EXPECT_EQ(Lines(missing.err).at(0),
            some +
                ": error: \"Escherichia coli, inactive\" has no weight: name it, or give the "
                "others' weight with --prior-default W");
  // A file that cannot be read is a file of the command line that cannot be read.
  const Outcome absent = Identify({"--prior", folder.File("absent.csv")}, kKlebsiella);
  EXPECT_EQ(absent.status, 2);
  EXPECT_EQ(absent.out, "");
  EXPECT_NE(absent.err.find("File not found"), std::string::npos);
}

}  // namespace
}  // namespace talvorx
