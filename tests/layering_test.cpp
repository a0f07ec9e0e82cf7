// Every include of the program's folders against the folders CMakeLists.txt lets each one build
// on: a folder includes its own headers and those of the folders it names, nothing else; the
// json library is the records' and the web API's alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace talvorx {
namespace {

// folder -> the folders it builds on, as CMakeLists.txt states them ("db:text,edition").
std::map<std::string, std::set<std::string>> Layers() {
  std::map<std::string, std::set<std::string>> layers;
  std::ifstream in(TALVORX_LAYERS_FILE);
  for (std::string line; std::getline(in, line);) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::set<std::string>& used = layers[line.substr(0, colon)];
    std::istringstream list(line.substr(colon + 1));
    for (std::string folder; std::getline(list, folder, ',');) used.insert(folder);
  }
  return layers;
}

TEST(Layering, EveryFolderIncludesOnlyTheFoldersItBuildsOn) {
  const std::map<std::string, std::set<std::string>> layers = Layers();
  ASSERT_GE(layers.size(), 10u) << TALVORX_LAYERS_FILE;
  const std::filesystem::path source = TALVORX_SOURCE_DIR;
  int includes = 0;
  for (const auto& [folder, used] : layers) {
    for (const auto& entry : std::filesystem::directory_iterator(source / folder)) {
      const std::string name = entry.path().filename().string();
      // Tests may use the fixtures of tests/ and whatever they check against.
      if (name.ends_with("_test.cpp")) continue;
      std::ifstream in(entry.path());
      for (std::string line; std::getline(in, line);) {
        if (line.starts_with("#include <nlohmann/")) {
          // The web API reads its requests' JSON and writes JSON of its own besides the records.
          EXPECT_TRUE(folder == "record" || folder == "web")
              << folder << "/" << name << " includes the json library";
        }
        if (!line.starts_with("#include \"")) continue;
        ++includes;
        const std::string header = line.substr(10, line.find('"', 10) - 10);
        const std::string included = header.substr(0, header.find('/'));
        EXPECT_TRUE(included == folder || used.count(included) == 1)
            << folder << "/" << name << " includes " << header;
      }
    }
  }
  EXPECT_GT(includes, 100);
}

// The command line is a front end only: nothing but the programs' entry builds on it, and what
// another front end needs (scoring, the verdict, the check, the records) lives below it.
TEST(Layering, TheCommandLineIsAFrontEndOnly) {
  for (const auto& [folder, used] : Layers()) {
    EXPECT_EQ(used.count("cli"), 0u) << folder << " builds on cli";
  }
  // A definition or declaration at namespace scope starts its line; a call is indented. A record
  // writer is an IsolateWriter.
  const std::regex model_code(
      R"(^#include <nlohmann/|^(class|struct) (\w*Checker|IsolateScorer)\b|: public IsolateWriter|)"
      R"(^\S.* (DecideVerdict|CheckDatabaseFiles|MakeRecordWriter|MakeReportWriter|BestMatch)\(|)"
      R"(^Identification Identify\()");
  const std::filesystem::path cli = std::filesystem::path(TALVORX_SOURCE_DIR) / "cli";
  int lines = 0;
  for (const auto& entry : std::filesystem::directory_iterator(cli)) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with("_test.cpp")) continue;
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line); ++lines) {
      EXPECT_FALSE(std::regex_search(line, model_code)) << "cli/" << name << ": " << line;
    }
  }
  EXPECT_GT(lines, 500);
}

}  // namespace
}  // namespace talvorx
