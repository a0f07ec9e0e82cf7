#include "dialogue/group_steps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/transcript.h"
#include "db/catalogue.h"
#include "db/loader.h"
#include "run/run_end.h"
#include "tests/memory_keyboard.h"
#include "tests/test_folder.h"

namespace talvorx {
namespace {

// Catalogue row 15 (20 species, 13 tests) loaded by the dialogue from files in a folder of the
// test's own.
class GroupStepsTest : public ::testing::Test {
 protected:
  GroupStepsTest() : console_(transcript_, keyboard_), context_(console_, Edition::kTalvorx2) {
    context_.pad_blanks = std::string(kPadBlankCount, ' ');
  }

  // The three files of row 15, the probability file holding `values` values.
  void WriteRow15(int values) {
    const CatalogueEntry& row = CatalogueRow(15);
    std::string names, tests, numbers;
    for (int i = 1; i <= row.species_count; ++i) names += "Species " + std::to_string(i) + "\r\n";
    for (int j = 1; j <= row.test_count; ++j) tests += "Test " + std::to_string(j) + "\r\n";
    for (int v = 0; v < values; ++v) numbers += "5.5\r\n";
    folder_.Write(row.organism_file, names);
    folder_.Write(row.test_file, tests);
    folder_.Write(row.probability_file, numbers);
  }

  // Loads row 15, which must end the run; returns the RunEnd.
  RunEnd LoadEndingTheRun() {
    try {
      LoadCatalogueGroup(context_, 15);
    } catch (const RunEnd& end) {
      return end;
    }
    ADD_FAILURE() << "the load did not end the run";
    return RunEnd{};
  }

  TestFolder folder_;
  CurrentFolder here_{folder_.path()};
  Transcript transcript_;
  MemoryKeyboard keyboard_;
  Console console_;
  SessionContext context_;
};

TEST_F(GroupStepsTest, ALoadSaysSoAndCreatesTheGroupsTablesTogether) {
  WriteRow15(20 * 13);
  LoadCatalogueGroup(context_, 15);
  ASSERT_TRUE(context_.group.has_value());
  EXPECT_EQ(context_.group->database.species_count, 20);
  EXPECT_EQ(context_.group->database.TestName(1), "Test 1 ");
  EXPECT_EQ(context_.group->results.results, std::vector<Result>(13, Result::kNotDone));
  ASSERT_EQ(context_.group->scores.rows.size(), 20u);
  for (const ScoreRow& row : context_.group->scores.rows) {
    EXPECT_EQ(row.score, 0.0f);
    EXPECT_EQ(row.species, 0.0f);
    EXPECT_EQ(row.perfect, 0.0f);
  }
  EXPECT_EQ(transcript_.text(), "\n*ONE MOMENT, LOADING DATA BASES*\n");
}

TEST_F(GroupStepsTest, AFaultEndsTheRunWithItsReportOnTheConsole) {
  // A file that is missing is found before the loading line, one that is too short after it.
  RunEnd end = LoadEndingTheRun();
  EXPECT_EQ(end.exit_status, 2);
  EXPECT_EQ(end.message, "File not found: ANORG6.DAT");
  EXPECT_TRUE(end.shown_on_console);
  EXPECT_EQ(transcript_.TakeText(), "\nFile not found: ANORG6.DAT\n");

  WriteRow15(20 * 13 - 1);
  end = LoadEndingTheRun();
  EXPECT_EQ(end.exit_status, 2);
  EXPECT_EQ(end.message, "Input past end of file: ANDAT6.DAT");
  EXPECT_FALSE(context_.group.has_value());
  EXPECT_EQ(transcript_.TakeText(),
            "\n*ONE MOMENT, LOADING DATA BASES*\n\nInput past end of file: ANDAT6.DAT\n");
}

}  // namespace
}  // namespace talvorx
