// Catalogue groups with the real program in scripted mode: files found in any letter case, and
// the two run-ending file failures with their cause and a failing exit status.
#include <gtest/gtest.h>

#include <string>

#include "tests/scripted_run.h"
#include "tests/test_folder.h"

namespace talvorx {
namespace {

// Notice key, no hardcopy, no instructions, group 8 then 1: clinical yeasts (27 x 26).
const std::string kYeastKeys = "xnn8\n1\n";

std::string Names(int count, const std::string& stem) {
  std::string text;
  for (int k = 1; k <= count; ++k) text += stem + std::to_string(k) + "\r\n";
  return text;
}

std::string Values(int count) {
  std::string text;
  for (int k = 0; k < count; ++k) text += "5\r\n";
  return text;
}

Outcome RunIn(const TestFolder& folder, const std::string& keys) {
  ScriptedOptions options;
  options.folder = folder.path().string();
  return RunScripted(keys, options);
}

TEST(CatalogueEndToEnd, FilesAreFoundInAnyLetterCase) {
  TestFolder folder;
  folder.Write("yeaorg.DAT", Names(27, "Yeast "));
  folder.Write("YEATES.DAT", Names(26, "Test "));
  folder.Write("YeaDat.dat", Values(27 * 26));
  const Outcome run = RunIn(folder, kYeastKeys + "y");
  EXPECT_EQ(run.status, 1);  // the input ends at the pause of the list
  EXPECT_NE(run.out.find("*WOULD YOU LIKE A LIST OF 27 SPECIES IN DATA BASE*? \n\n"
                         " 1   Yeast 1\n"),
            std::string::npos)
      << run.out;
  EXPECT_TRUE(run.out.ends_with(" 20   Yeast 20\nHIT ANY KEY CONTINUE...\n")) << run.out;
}

TEST(CatalogueEndToEnd, AMissingFileEndsTheRunNamingIt) {
  TestFolder folder;
  folder.Write("YEAORG.dat", Names(27, "Yeast "));
  folder.Write("YEADAT.dat", Values(27 * 26));
  const Outcome run = RunIn(folder, kYeastKeys);
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.out.find("File not found: YEATES.dat"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("File not found: YEATES.dat"), std::string::npos) << run.err;
  EXPECT_EQ(run.out.find("PERFORMED ON"), std::string::npos);
}

TEST(CatalogueEndToEnd, AShortFileEndsTheRunNamingIt) {
  TestFolder folder;
  folder.Write("YEAORG.dat", Names(27, "Yeast "));
  folder.Write("YEATES.dat", Names(26, "Test "));
  folder.Write("YEADAT.dat", Values(27 * 26 - 1));
  const Outcome run = RunIn(folder, kYeastKeys);
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.out.find("*ONE MOMENT, LOADING DATA BASES*\n"), std::string::npos);
  EXPECT_NE(run.out.find("Input past end of file: YEADAT.dat"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("Input past end of file: YEADAT.dat"), std::string::npos) << run.err;
  EXPECT_EQ(run.out.find("*WOULD YOU LIKE A LIST"), std::string::npos);
}

}  // namespace
}  // namespace talvorx
