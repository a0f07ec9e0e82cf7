/*
 * Checks a sample of the table through FileName, ItemCount and HoldsNames: names must give the
 * row's own count, probabilities the product of both, as 42 x 18 = 756 for row 1.
 */
#include "db/catalogue.h"

#include <gtest/gtest.h>

namespace talvorx {
namespace {

TEST(CatalogueTest, EachKindNamesItsFileAndTheItemsTheRowReadsFromIt) {
  const struct {
    int row;
    DatabaseFileKind kind;
    const char* file;
    long items;
  } cases[] = {
      {1, DatabaseFileKind::kOrganisms, "CLNORG.dat", 42},
      {1, DatabaseFileKind::kTests, "CLNTES.dat", 18},
      {1, DatabaseFileKind::kProbabilities, "CLNDAT.dat", 42 * 18},
      {16, DatabaseFileKind::kProbabilities, "SMYDAT.dat", 463 * 23},
      {15, DatabaseFileKind::kTests, "ANTES6.DAT", 13},
  };
  // EXPECT lets the remaining cases run after one fails, and the streamed row tells which it was.
  for (const auto& c : cases) {
    EXPECT_EQ(CatalogueRow(c.row).FileName(c.kind), c.file) << c.row;
    EXPECT_EQ(CatalogueRow(c.row).ItemCount(c.kind), c.items) << c.row << " " << c.file;
  }
  EXPECT_TRUE(HoldsNames(DatabaseFileKind::kOrganisms));
  EXPECT_TRUE(HoldsNames(DatabaseFileKind::kTests));
  EXPECT_FALSE(HoldsNames(DatabaseFileKind::kProbabilities));
}

}  // namespace
}  // namespace talvorx
