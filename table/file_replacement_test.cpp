/*
 * Runs ReplaceFiles on small sets of files and checks the fault it returns, the names left in the
 * folder and the files' bytes. Comparing the whole list of names also shows that no record,
 * temporary or backup file stays behind. One case passes a rename that fails partway, to drive the
 * path that puts the old set back.
 */
#include "table/file_replacement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "tests/test_folder.h"

namespace talvorx {
namespace {

namespace fs = std::filesystem;

// Moves the first two files into place and fails on the third.
int renames = 0;
// Only the moves into place go through this hook; backups and putting back call std::rename
// directly and do not count.
int FailingThirdRename(const char* from, const char* to) {
  if (++renames == 3) {
    errno = EXDEV;
    return -1;
  }
  return std::rename(from, to);
}

TEST(ReplaceFiles, WritesEveryFileAndReplacesThoseThere) {
  TestFolder folder;
  folder.Write("b", "old b");
  EXPECT_EQ(ReplaceFiles({{folder.path() / "a", "new a"}, {folder.path() / "b", "new b"}}),
            std::nullopt);
  EXPECT_EQ(FolderNames(folder.path()), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(FileBytes(folder.path() / "a"), "new a");
  EXPECT_EQ(FileBytes(folder.path() / "b"), "new b");
}

TEST(ReplaceFiles, AFailedRenamePutsBackTheFilesRenamedBefore) {
  TestFolder folder;
  folder.Write("a", "old a");
  folder.Write("c", "old c");
  // The counter is global, so it must start at 0 for the third call to be the move of "c".
  renames = 0;
  // When "c" fails, "a" and "b" are in place: "a" and "c" return from their backups, while "b",
  // which had none, is removed.
  const auto fault = ReplaceFiles({{folder.path() / "a", "new a"},
                                   {folder.path() / "b", "new b"},
                                   {folder.path() / "c", "new c"}},
                                  ReplacementHooks{&FailingThirdRename, {}});
  EXPECT_EQ(fault,
            "cannot write " + (folder.path() / "c").string() + " (" + std::strerror(EXDEV) + ")");
  // As before: no new file, no temporary one left, the old ones as they were.
  EXPECT_EQ(FolderNames(folder.path()), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(FileBytes(folder.path() / "a"), "old a");
  EXPECT_EQ(FileBytes(folder.path() / "c"), "old c");
}

TEST(ReplaceFiles, AFolderInTheWayIsRefusedBeforeAnythingIsWritten) {
  TestFolder folder;
  fs::create_directory(folder.path() / "b");
  // The folder is second in the list, yet "a" is not written, since every path is checked before
  // the first write.
  EXPECT_EQ(ReplaceFiles({{folder.path() / "a", "new a"}, {folder.path() / "b", "new b"}}),
            "cannot write " + (folder.path() / "b").string() + " (not a file)");
  EXPECT_EQ(FolderNames(folder.path()), (std::vector<std::string>{"b"}));
}

TEST(ReplaceFiles, WhatEarlierReplacementsLeftOfTheFilesGoesFirst) {
  TestFolder folder;
  folder.Write("a", "old a");
  for (const char* name : {".a.new", ".a.old", ".a.Xy12Z9", ".a.Xy12Z9~", ".talvorx-replacing.new",
                           ".b.old", ".c.old"}) {
    folder.Write(name, "left");
  }
  EXPECT_EQ(ReplaceFiles({{folder.path() / "a", "new a"}, {folder.path() / "b", "new b"}}),
            std::nullopt);
  // Those of a file not replaced stay.
  EXPECT_EQ(FolderNames(folder.path()), (std::vector<std::string>{".c.old", "a", "b"}));
  EXPECT_EQ(FileBytes(folder.path() / "a"), "new a");
}

}  // namespace
}  // namespace talvorx
