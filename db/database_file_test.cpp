/*
 * Checks both reading functions on files written into a TestFolder: the bytes come back unchanged,
 * a path that cannot be read gives the expected FaultKind, and the size limit is inclusive.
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
  // The explicit length keeps the NUL in the string. Both it and 0x1A must come back, as cutting
  // the text at 0x1A is left to FileText.
  const std::string file = folder.Write("names.dat", std::string("a\0b\x1A", 4));
  std::filesystem::create_directory(folder.path() / "sub");
  const FileContents read = ReadDatabaseFile(file);
  EXPECT_FALSE(read.fault.has_value());
  EXPECT_EQ(read.bytes, std::string("a\0b\x1A", 4));
  // A path that goes through names.dat, itself a file, counts as a missing folder.
  const std::pair<std::filesystem::path, FaultKind> cases[] = {
      {folder.path() / "missing.dat", FaultKind::kNameNotFound},
      {folder.path() / "nofolder" / "x.dat", FaultKind::kPathNotFound},
      {folder.path() / "names.dat" / "x.dat", FaultKind::kPathNotFound},
      {"", FaultKind::kInvalidName},
      {std::string("a\0b", 3), FaultKind::kInvalidName},
      {folder.path() / "sub", FaultKind::kNotAFile},
      {"/dev/zero", FaultKind::kNotAFile},
  };
  for (const auto& [path, kind] : cases) {
    const FileContents failed = ReadDatabaseFile(path);
    ASSERT_TRUE(failed.fault.has_value()) << path;
    EXPECT_EQ(failed.fault->kind, kind) << path;
  }
}

// The command line reads a database of the user's own of any size its counts allow; the
// dialogue and the catalogue keep the smaller limit.
TEST(DatabaseFileTest, AFileBeyondItsLimitIsTooLarge) {
  TestFolder folder;
  const std::string file = folder.Write("values.dat", "5,5,5,5,5\r\n");
  // Nine characters and CR LF make 11 bytes: a limit of 11 admits the file, 10 refuses it.
  EXPECT_FALSE(ReadDatabaseFileUpTo(file, 11).fault.has_value());
  const FileContents refused = ReadDatabaseFileUpTo(file, 10);
  ASSERT_TRUE(refused.fault.has_value());
  EXPECT_EQ(refused.fault->kind, FaultKind::kTooLarge);
  EXPECT_GT(kLargestOwnFileBytes, kMaximumFileBytes);
}

}  // namespace
}  // namespace talvorx
