/*
 * Checks that a folder has one holder at a time and that a missing one is reported apart.
 */
#include "table/folder_lock.h"

#include <gtest/gtest.h>

#include "tests/test_folder.h"

namespace talvorx {
namespace {

TEST(FolderLock, OneHolderAFolderUntilItLetsGo) {
  TestFolder folder;
  {
    const FolderLock first(folder.path());
    EXPECT_EQ(first.state(), FolderLock::State::kHeld);
    // flock goes by open descriptor, so a second open of the folder conflicts even within this one
    // process.
    EXPECT_EQ(FolderLock(folder.path()).state(), FolderLock::State::kBusy);
  }
  EXPECT_EQ(FolderLock(folder.path()).state(), FolderLock::State::kHeld);
  EXPECT_EQ(FolderLock(folder.path() / "missing").state(), FolderLock::State::kNoFolder);
}

}  // namespace
}  // namespace talvorx
