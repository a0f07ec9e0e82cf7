#include "cli/check.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace talvorx {
namespace {

// A database of the user's own of `species` species named "Species 1" ... and one test, each
// value 5.
CheckInput OwnDatabaseOfOneTest(int species) {
  CheckInput input;
  input.names = {"org", "tes", "dat"};
  for (int k = 1; k <= species; ++k) {
    input.bytes[0] += "Species " + std::to_string(k) + "\r\n";
    input.bytes[2] += "5\r\n";
  }
  input.bytes[1] = "Test 1\r\n";
  return input;
}

// Output that cannot be written fails the check, though the database has no error.
TEST(DatabaseCheckTest, AReportThatCannotBeWrittenFails) {
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(WriteCheckReport(OwnDatabaseOfOneTest(2000), full), 1);
  std::fclose(full);
  std::FILE* null = std::fopen("/dev/null", "w");
  ASSERT_NE(null, nullptr);
  EXPECT_EQ(WriteCheckReport(OwnDatabaseOfOneTest(2000), null), 0);
  std::fclose(null);
}

}  // namespace
}  // namespace talvorx
