/*
 * Checks that ReadDatabaseFile returns a file's bytes unchanged and gives the right status for
 * each kind of path it refuses.
 */
#include "db/database_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "tests/test_folder.h"

namespace talvorx {
namespace {

TEST(DatabaseFileTest, TellsWhyAFileCannotBeRead) {
  TestFolder folder;
  // The explicit length keeps the NUL in the string. The 0x1A byte must come back too, as the text
  // is not cut at this stage.
  const std::string file = folder.Write("names.dat", std::string("a\0b\x1A", 4));
  std::filesystem::create_directory(folder.path() / "sub");
  const FileContents read = ReadDatabaseFile(file);
  EXPECT_EQ(read.status, FileStatus::kRead);
  EXPECT_EQ(read.bytes, std::string("a\0b\x1A", 4));
  // A path that goes through the regular file names.dat counts as a missing folder, because its
  // parent is not a directory.
  const std::pair<std::filesystem::path, FileStatus> cases[] = {
      {folder.path() / "missing.dat", FileStatus::kNameNotFound},
      {folder.path() / "nofolder" / "x.dat", FileStatus::kPathNotFound},
      {folder.path() / "names.dat" / "x.dat", FileStatus::kPathNotFound},
      {"", FileStatus::kInvalidName},
      {std::string("a\0b", 3), FileStatus::kInvalidName},
      {folder.path() / "sub", FileStatus::kNotAFile},
      {"/dev/zero", FileStatus::kNotAFile},
  };
  for (const auto& [path, status] : cases) {
    EXPECT_EQ(ReadDatabaseFile(path).status, status) << path;
  }
}

}  // namespace
}  // namespace talvorx
