// The command line's output held byte for byte against files kept in tests/golden: identify in
// every format, check and export, on the bundled row 1 and on examples/own, import's summary,
// the catalogue and row 1's evaluation, in both editions. A change of behaviour changes these files
// in the same commit; TALVORX_UPDATE_GOLDEN=1 rewrites them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "db/file_lookup.h"
#include "tests/scripted_run.h"
#include "tests/test_folder.h"

namespace talvorx {
namespace {

const std::filesystem::path kSource = TALVORX_SOURCE_DIR;
const std::filesystem::path kGolden = kSource / "tests" / "golden";

std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteWhole(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

struct GoldenCase {
  std::string name;  // the golden files are NAME.out and NAME.err
  std::string program;
  std::vector<std::string> arguments;
  std::string folder;  // relative to the source tree
  int status;
  // Runs in a new empty folder instead, for a command that writes files; kSourceMark in an
  // argument stands for the source tree.
  bool fresh_folder = false;
};

constexpr std::string_view kSourceMark = "<source>";

// The output with the folders that differ from one build and clone to another named by marks:
// the source tree, and each folder the catalogue files are looked for in.
std::string Normalised(std::string text) {
  std::vector<std::pair<std::string, std::string>> marks = {{kSource.string(), "<source>"}};
  const std::vector<std::filesystem::path> folders = CatalogueFolders();
  for (size_t k = 1; k < folders.size(); ++k) {
    marks.emplace_back(folders[k].string(), "<catalogue folder " + std::to_string(k + 1) + ">");
  }
  for (const auto& [folder, mark] : marks) {
    for (size_t at = text.find(folder); at != std::string::npos; at = text.find(folder, at)) {
      text.replace(at, folder.size(), mark);
      at += mark.size();
    }
  }
  return text;
}

void PrintTo(const GoldenCase& golden, std::ostream* out) { *out << golden.name; }

const std::vector<std::string> kOwnFiles = {"--files", "examples/own/STPORG.dat",
                                            "examples/own/STPTES.dat", "examples/own/STPDAT.dat"};

std::vector<GoldenCase> GoldenCases() {
  std::vector<GoldenCase> cases;
  // Relative paths, so that the messages naming them read the same in every clone.
  const std::string row1_isolates = "../tests/golden/row1.isolates";
  const std::string own_isolates = "tests/golden/own.isolates";
  for (const auto& [edition, program] :
       {std::pair<std::string, std::string>{"talvorx2", TALVORX2_PROGRAM},
        {"talvorx", TALVORX_PROGRAM}}) {
    for (const std::string format : {"report", "csv", "tsv", "json"}) {
      cases.push_back({edition + "_row1_" + format,
                       program,
                       {"identify", "--row", "1", "--format", format, row1_isolates},
                       "data",
                       1});
      // Isolates the verdict calls identified.
      cases.push_back({edition + "_row1_identified_" + format,
                       program,
                       {"identify", "--row", "1", "--format", format,
                        "../tests/golden/row1_identified.isolates"},
                       "data",
                       0});
      std::vector<std::string> own = {"identify"};
      own.insert(own.end(), kOwnFiles.begin(), kOwnFiles.end());
      own.insert(own.end(), {"--format", format, own_isolates});
      cases.push_back({edition + "_own_" + format, program, own, "", 1});
    }
    cases.push_back({edition + "_row1_check", program, {"check", "--row", "1"}, "data", 0});
    std::vector<std::string> own = {"check"};
    own.insert(own.end(), kOwnFiles.begin(), kOwnFiles.end());
    cases.push_back({edition + "_own_check", program, own, "", 0});
    for (const std::string format : {"csv", "tsv"}) {
      cases.push_back({edition + "_row1_export_" + format,
                       program,
                       {"export", "--row", "1", "--format", format},
                       "data",
                       0});
      std::vector<std::string> own_export = {"export"};
      own_export.insert(own_export.end(), kOwnFiles.begin(), kOwnFiles.end());
      own_export.insert(own_export.end(), {"--format", format});
      cases.push_back({edition + "_own_export_" + format, program, own_export, "", 0});
    }
    cases.push_back(
        {edition + "_import_coded",
         program,
         {"import", std::string(kSourceMark) + "/examples/own/coded.csv", "--out", "lab-"},
         "",
         0,
         true});
    cases.push_back({edition + "_catalogue", program, {"catalogue"}, "data", 0});
    // A self-test of 50 isolates a species keeps the run short.
    for (const std::string format : {"text", "csv", "json"}) {
      cases.push_back({edition + "_row1_evaluate_" + format,
                       program,
                       {"evaluate", "--row", "1", "--samples", "50", "--format", format},
                       "data",
                       0});
    }
  }
  return cases;
}

class GoldenOutput : public testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenOutput, MatchesTheKeptFiles) {
  const GoldenCase& golden = GetParam();
  ScriptedOptions options;
  options.program = golden.program;
  for (std::string argument : golden.arguments) {
    if (argument.starts_with(kSourceMark)) argument.replace(0, kSourceMark.size(), kSource);
    options.arguments.push_back(argument);
  }
  std::optional<TestFolder> fresh;
  if (golden.fresh_folder) fresh.emplace();
  options.folder = fresh ? fresh->path().string() : (kSource / golden.folder).string();
  Outcome run = RunScripted("", options);
  run.out = Normalised(run.out);
  run.err = Normalised(run.err);
  const std::filesystem::path out_file = kGolden / (golden.name + ".out");
  const std::filesystem::path err_file = kGolden / (golden.name + ".err");
  if (std::getenv("TALVORX_UPDATE_GOLDEN") != nullptr) {
    WriteWhole(out_file, run.out);
    WriteWhole(err_file, run.err);
  }
  EXPECT_EQ(run.status, golden.status) << run.err;
  ASSERT_TRUE(std::filesystem::exists(out_file)) << out_file;
  EXPECT_EQ(run.out, ReadWhole(out_file));
  EXPECT_EQ(run.err, ReadWhole(err_file));
}

INSTANTIATE_TEST_SUITE_P(Commands, GoldenOutput, testing::ValuesIn(GoldenCases()),
                         [](const testing::TestParamInfo<GoldenCase>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace talvorx
