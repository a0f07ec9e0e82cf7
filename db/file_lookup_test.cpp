/*
 * Checks which file a name leads to, using small folders filled for each test. The first test
 * looks in one folder and compares the spelling of the entry found; the second passes two folders
 * and compares whole paths, since there the folder is what matters. Names that differ only in case
 * must be able to exist side by side, so the file system has to be case-sensitive.
 */
#include "db/file_lookup.h"

#include <gtest/gtest.h>

#include "tests/test_folder.h"

namespace talvorx {
namespace {

std::string FoundName(const std::optional<std::filesystem::path>& found) {
  return found ? found->filename().string() : "(none)";
}

TEST(FileLookupTest, MatchesNamesWithoutRegardToLetterCase) {
  TestFolder folder;
  folder.Write("clnorg.dat", "a");
  folder.Write("ANDAT6.dat", "a");
  folder.Write("Both.dat", "a");
  folder.Write("BOTH.DAT", "a");
  folder.Write("twin.DAT", "a");
  folder.Write("Twin.dat", "a");
  const std::pair<const char*, const char*> cases[] = {
      {"CLNORG.dat", "clnorg.dat"}, {"clnorg.dat", "clnorg.dat"}, {"ANDAT6.DAT", "ANDAT6.dat"},
      {"Both.dat", "Both.dat"},                                // the exact match wins
      {"BOTH.DAT", "BOTH.DAT"},     {"both.dat", "BOTH.DAT"},  // else the first in sorted order
      {"TWIN.DAT", "Twin.dat"},     {"CLNORG.da", "(none)"},      {"", "(none)"},
      {"../clnorg.dat", "(none)"},
  };
  for (const auto& [name, expected] : cases) {
    EXPECT_EQ(FoundName(FindInFolder(folder.path(), name)), expected) << name;
  }
}

TEST(FileLookupTest, SearchesTheFoldersInOrder) {
  TestFolder first, second;
  first.Write("CLNORG.dat", "first");
  second.Write("clnorg.dat", "second");
  second.Write("CLNTES.dat", "second");
  const std::vector<std::filesystem::path> folders = {first.path(), second.path()};
  // Neither folder holds this exact spelling and both match without regard to case, so the order
  // of the folders decides.
  EXPECT_EQ(FindCatalogueFile("clnorg.DAT", folders), first.path() / "CLNORG.dat");
  EXPECT_EQ(FindCatalogueFile("CLNTES.dat", folders), second.path() / "CLNTES.dat");
  EXPECT_FALSE(FindCatalogueFile("CLNDAT.dat", folders).has_value());
  // A folder that does not exist counts as one without a match.
  EXPECT_FALSE(FindCatalogueFile("CLNDAT.dat", {first.path() / "missing"}).has_value());
}

}  // namespace
}  // namespace talvorx
