// Whole identifications with the real programs in scripted mode: a database of the user's own,
// an isolate entered horizontally and one vertically against the same group, line by line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/scripted_run.h"

namespace talvorx {
namespace {

namespace fs = std::filesystem;

// Three species and five tests; the values are worked through by hand in the expected reports.
class IdentificationEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("talvorx-ident-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
    Write("ORG.TXT", "Alpha one\r\nBeta two\r\nGamma three\r\n");
    Write("TES.TXT", "GLU\r\nLACTOSE\r\nUR\r\nINDOLE\r\nMOTILITY\r\n");
    Write("DAT.TXT", "9.5,9,0.5,1,8\r\n9,1,8,9,5\r\n5,5,5,5,5\r\n");
  }
  void TearDown() override { fs::remove_all(folder_); }

  void Write(const std::string& name, const std::string& text) {
    std::ofstream(folder_ / name, std::ios::binary) << text;
  }

  // The transcript from the loading message on, as lines.
  std::vector<std::string> ReportLines(const std::string& program, const std::string& keys) {
    ScriptedOptions options;
    options.program = program;
    options.folder = folder_.string();
    const Outcome run = RunScripted(keys, options);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const size_t start = run.out.find("*ONE MOMENT, LOADING DATA BASES*");
    EXPECT_NE(start, std::string::npos) << run.out;
    std::vector<std::string> lines;
    std::istringstream text(start == std::string::npos ? "" : run.out.substr(start));
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
  }

  fs::path folder_;
};

// Notice, no hardcopy, no instructions, group 9 with the three files; the first isolate in the
// horizontal form with one refused reply, the missing tests evaluated; then the same group with
// the vertical form, a line too short and one with a bad character; then the end.
const std::string kKeys =
    "xnn9\nORG.TXT\nyTES.TXT\nyDAT.TXT\n"
    "yynS-17\nx\n+\n+\n-\n0\n-\n"
    "k"
    "y\nyynyS-18\n+-\n+-x0+\n-+-0+\n"
    "k"
    "n";

std::vector<std::string> ExpectedTalvorx2() {
  return {
      "*ONE MOMENT, LOADING DATA BASES*",
      "",
      "*WOULD YOU LIKE A LIST OF 3 SPECIES IN DATA BASE*? ",
      "",
      " 1   Alpha one",
      " 2   Beta two",
      " 3   Gamma three",
      "",
      "*WOULD YOU LIKE AN EVALUATION OF YOUR MISSING TESTS*? ",
      "",
      "*DO YOU WISH TESTS PRINTED VERTICALLY*? ",
      "",
      "*WHAT IS YOUR STRAIN NUMBER* ? S-17",
      "GLU       ? x",
      "*PLEASE ENTER ONLY A +,-, OR 0(ZERO)*",
      "? +",
      "LACTOSE   ? +",
      "UR        ? -",
      "INDOLE    ? 0",
      "MOTILITY  ? -",
      "",
      // Likelihoods 1624.5, 90 and 625 of 2339.5; best possible 58482, 29160 and 3125.
      "   **COMPUTER DIAGNOSIS**      **IDENTIFICATION SCORE**     **PERFECT SCORE**",
      "Alpha one                              0.694                .1203209 ",
      "Gamma three                            0.267                .8663101 ",
      "Beta two                               0.038                1.336899E-02 ",
      "",
      "Hit any key to continue ...",
      "",
      "*ISOLATE TEST RESULTS AGAINST Alpha one*",
      "MOTI    0.800    +",
      "",
      "*SIGNIFICANT TESTS NOT DONE TO DIFFERENTIATE Alpha one FROM Gamma three*",
      "          NONE",
      "",
      "*SIGNIFICANT TESTS NOT DONE TO DIFFERENTIATE Alpha one FROM Beta two*",
      "INDO    0.800    +",
      "",
      "",
      "*ANOTHER ISOLATE IDENTIFICATION*?",
      "*****************************************************************",
      "",
      "*DO YOU WANT HARDCOPY FOR THIS SESSION*?",
      "",
      "*SAME MICROBIAL GROUP*?",
      "",
      "*WOULD YOU LIKE A LIST OF 3 SPECIES IN DATA BASE*? ",
      "",
      " 1   Alpha one",
      " 2   Beta two",
      " 3   Gamma three",
      "",
      "*WOULD YOU LIKE AN EVALUATION OF YOUR MISSING TESTS*? ",
      "",
      "*DO YOU WISH TESTS PRINTED VERTICALLY*? ",
      "",
      "*WHAT IS YOUR STRAIN NUMBER* ? S-18",
      "",
      "GLUIM",
      "LARNO",
      "UC DT",
      " T OI",
      "+-",
      "*PLEASE ENTER EXACTLY 5 RESULTS*",
      "",
      "",
      "GLUIM",
      "LARNO",
      "UC DT",
      " T OI",
      "+-x0+",
      "*ERROR, PLEASE ENTER EITHER A +, -, OR 0(ZERO)*",
      "",
      "",
      "GLUIM",
      "LARNO",
      "UC DT",
      " T OI",
      // Likelihoods 342, 10 and 625 of 977: Beta two just reaches 0.010.
      "-+-0+",
      "   **COMPUTER DIAGNOSIS**      **IDENTIFICATION SCORE**     **PERFECT SCORE**",
      "Gamma three                            0.640                .9699749 ",
      "Alpha one                              0.350                2.836186E-02 ",
      "Beta two                               0.010                1.663195E-03 ",
      "",
      "Hit any key to continue ...",
      "",
      "*ISOLATE TEST RESULTS AGAINST Gamma three*",
      "          NONE",
      "",
      "",
      "*ANOTHER ISOLATE IDENTIFICATION*?",
  };
}

void ExpectStampLast(const std::vector<std::string>& lines) {
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(std::regex_match(
      lines.back(), std::regex(" {24}PERFORMED ON \\d\\d-\\d\\d-\\d{4}     \\d\\d:\\d\\d:\\d\\d")))
      << lines.back();
}

TEST_F(IdentificationEndToEnd, Talvorx2) {
  std::vector<std::string> lines = ReportLines(TALVORX2_PROGRAM, kKeys);
  ExpectStampLast(lines);
  lines.pop_back();
  const std::vector<std::string> expected = ExpectedTalvorx2();
  ASSERT_EQ(lines.size(), expected.size());
  for (size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(lines[k], expected[k]) << "line " << k;
}

TEST_F(IdentificationEndToEnd, TheEarlierEditionDiffersOnlyInTheRankedTable) {
  std::vector<std::string> expected = ExpectedTalvorx2();
  for (std::string& line : expected) {
    if (line.starts_with("   **COMPUTER DIAGNOSIS**")) {
      line = "   **COMPUTER DIAGNOSIS**               **IDENTIFICATION SCORE**";
    } else if (line.size() > 44 && line[39] == '0' && line[40] == '.') {
      // Name, the score moved from column 40 to column 50, no perfect score.
      const std::string name = line.substr(0, line.find("  "));
      line = name + std::string(49 - name.size(), ' ') + line.substr(39, 5);
    }
  }
  std::vector<std::string> lines = ReportLines(TALVORX_PROGRAM, kKeys);
  ExpectStampLast(lines);
  lines.pop_back();
  ASSERT_EQ(lines.size(), expected.size());
  for (size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(lines[k], expected[k]) << "line " << k;
}

}  // namespace
}  // namespace talvorx
