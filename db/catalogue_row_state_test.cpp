/*
 * Checks InspectCatalogueRow on temporary folders filled either with copies of the real row 1
 * files or with small made-up files for row 19. The cases cover an installed row, a missing one,
 * files split over two folders, files that are too short and a directory standing where a file
 * should be. Each case checks the outcome and the details that go with it.
 */
#include "db/catalogue_row_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/test_folder.h"

namespace talvorx {
namespace {

const std::filesystem::path kData = std::filesystem::path(TALVORX_SOURCE_DIR) / "data";

// Row 1's three files copied into folder.
void CopyRowOne(const std::filesystem::path& folder) {
  // This form of copy_file throws when a source is absent or a target already exists, so an
  // incomplete copy cannot pass for a full one.
  for (const char* name : {"CLNORG.dat", "CLNTES.dat", "CLNDAT.dat"}) {
    std::filesystem::copy_file(kData / name, folder / name);
  }
}

TEST(CatalogueRowStateTest, RowOneBesideTheProgramIsInstalledThereAndTheOthersAreMissing) {
  TestFolder folder;
  CopyRowOne(folder.path());
  const CatalogueRowState one = InspectCatalogueRow(1, {folder.path()});
  EXPECT_EQ(one.install, RowInstall::kInstalled);
  EXPECT_EQ(one.folders, std::vector<std::filesystem::path>{folder.path()});
  // Row 9 shares no file with row 1, so all three of its names are expected, in the order
  // organisms, tests, probabilities.
  const CatalogueRowState nine = InspectCatalogueRow(9, {folder.path()});
  EXPECT_EQ(nine.install, RowInstall::kMissing);
  EXPECT_EQ(nine.missing_files,
            (std::vector<std::string>{"LATORG.dat", "LACTES.dat", "LACDAT.dat"}));
}

TEST(CatalogueRowStateTest, FilesSplitOverFoldersAreFoundInFolderOrderInAnyLetterCase) {
  TestFolder first;
  TestFolder second;
  CopyRowOne(second.path());
  // Moves the test file to the folder searched first and changes its letter case, so only the
  // lookup that ignores case can find it.
  std::filesystem::rename(second.path() / "CLNTES.dat", first.path() / "clntes.DAT");
  const CatalogueRowState state = InspectCatalogueRow(1, {first.path(), second.path()});
  EXPECT_EQ(state.install, RowInstall::kInstalled);
  // The order follows the files, not the search: the organism file, looked up first, lies in the
  // second folder.
  EXPECT_EQ(state.folders, (std::vector<std::filesystem::path>{second.path(), first.path()}));
}

TEST(CatalogueRowStateTest, AFileShorterThanItsRowReadsIsShortWithItsCounts) {
  struct Case {
    const char* file;
    std::string bytes;
    long held;
    long wanted;
    const char* kind;
  };
  // Row 19: 12 species, 12 tests.
  const std::string twelve_names = "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh\r\ni\r\nj\r\nk\r\nl\r\n";
  // 143 values with a comma and a last one without make 144 = 12 x 12, exactly what the row reads.
  std::string values;
  for (int k = 0; k < 143; ++k) values += "5,";
  values += "5\r\n";
  const Case cases[] = {
      {"CRPORG.dat", "a\r\nb\r\n", 2, 12, "names"},
      {"CRPTES.dat", "t\r\n", 1, 12, "names"},
      {"CRPDAT.dat", "5,5,5\r\n", 3, 144, "values"},
  };
  for (const Case& c : cases) {
    TestFolder folder;
    folder.Write("CRPORG.dat", twelve_names);
    folder.Write("CRPTES.dat", twelve_names);
    folder.Write("CRPDAT.dat", values);
    // The full set must pass first, so that the short result below can come only from the one file
    // replaced.
    EXPECT_EQ(InspectCatalogueRow(19, {folder.path()}).install, RowInstall::kInstalled);
    folder.Write(c.file, c.bytes);
    const CatalogueRowState state = InspectCatalogueRow(19, {folder.path()});
    EXPECT_EQ(state.install, RowInstall::kShort) << c.file;
    EXPECT_EQ(state.file, c.file);
    EXPECT_EQ(state.items_held, c.held) << c.file;
    EXPECT_EQ(state.items_wanted, c.wanted) << c.file;
    EXPECT_STREQ(state.kind, c.kind);
  }
}

TEST(CatalogueRowStateTest, AFolderInPlaceOfAFileIsUnreadable) {
  TestFolder folder;
  CopyRowOne(folder.path());
  // The lookup asks only whether the name exists, so it finds the directory, and the refusal comes
  // from reading it.
  std::filesystem::remove(folder.path() / "CLNDAT.dat");
  std::filesystem::create_directory(folder.path() / "CLNDAT.dat");
  const CatalogueRowState state = InspectCatalogueRow(1, {folder.path()});
  EXPECT_EQ(state.install, RowInstall::kUnreadable);
  EXPECT_EQ(state.file, "CLNDAT.dat");
  EXPECT_EQ(state.cause, "Not a file");
}

}  // namespace
}  // namespace talvorx
