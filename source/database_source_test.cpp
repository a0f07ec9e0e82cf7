#include "source/database_source.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/test_folder.h"

namespace talvorx {
namespace {

// What OpenDatabase says of three files of the user's own in edition.
std::string FaultOfOwnFiles(const std::string& values, Edition edition) {
  TestFolder folder;
  CurrentFolder here(folder.path());
  folder.Write("org", "A\r\nB\r\n");
  folder.Write("tes", "T1\r\nT2\r\n");
  folder.Write("dat", values);
  OpenedDatabase opened;
  return OpenDatabase({0, {"org", "tes", "dat"}}, edition, false, &opened).value_or("");
}

// Every item the check calls a fault refuses the files with the check's own message, not with
// the value the item is read as: "nan" and "." are no "value 0 outside 0.01 to 9.99". The earlier
// edition tests no values: it refuses what is not a number, and takes a value off the scale as
// it stands.
TEST(DatabaseSourceTest, OwnFilesAreRefusedWithTheChecksMessageForTheItem) {
  const struct {
    const char* values;
    const char* fault;  // empty when the files are taken
    Edition edition = Edition::kTalvorx2;
  } cases[] = {
      {"5,5\r\nnan,5\r\n", "dat:2: error: \"nan\" is not a number (species 2, test 1)"},
      {"5,inf\r\n5,5\r\n", "dat:1: error: \"inf\" is not a number (species 1, test 2)"},
      {"5,5\r\n5,0x5\r\n", "dat:2: error: \"0x5\" is not a number (species 2, test 2)"},
      {".,5\r\n5,5\r\n", "dat:1: error: \".\" is not a number (species 1, test 1)"},
      {"5,,5,5\r\n", "dat:1: error: empty item, read as 0 (species 1, test 2)"},
      {"5,5\r\n12,5\r\n",
       "dat:2: error: value 12 leaves a logarithm undefined: values lie above 0 and below 10 "
       "(species 2, test 1)"},
      {"5,5\r\n5,0.005\r\n", "dat:2: error: value 0.005 outside 0.01 to 9.99 (species 2, test 2)"},
      {"5,5\r\n5\r\n", "dat:2: error: 3 values for 2 species x 2 tests, 1 missing"},
      // The first fault in the file's order, whichever the counts meet first.
      {"5,9..5\r\n0,5\r\n", "dat:1: error: \"9..5\" is not a number (species 1, test 2)"},
      {"5,5\r\nnan,5\r\n", "dat:2: error: \"nan\" is not a number (species 2, test 1)",
       Edition::kTalvorx},
      {"5,5\r\n12,0\r\n", "", Edition::kTalvorx},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FaultOfOwnFiles(c.values, c.edition), c.fault) << c.values;
  }
}

}  // namespace
}  // namespace talvorx
