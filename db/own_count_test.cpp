#include "db/own_count.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/database_size.h"

namespace talvorx {
namespace {

std::string Repeated(const std::string& line, int count) {
  std::string text;
  for (int k = 0; k < count; ++k) text += line;
  return text;
}

TEST(OwnCountTest, NamesAreCountedUpToTheLimitOfTheFrontEnd) {
  struct NameCase {
    int names;
    int64_t largest;
    size_t counted;  // 0: the file cannot serve
  } const cases[] = {
      {32767, kDialogueLargestCount, 32767},
      {32768, kDialogueLargestCount, 0},
      {32768, kCommandLineLimits.species, 32768},
      {100000, kCommandLineLimits.tests, 100000},
      {3, 2, 0},
  };
  for (const NameCase& c : cases) {
    const std::vector<std::string> names = CountNames(Repeated("Name\r\n", c.names), c.largest);
    EXPECT_EQ(names.size(), c.counted) << c.names << " names, at most " << c.largest;
  }
}

TEST(OwnCountTest, ValuesBeyondTheLimitOfTheFrontEndMakeTheFileUnusable) {
  const std::string values = Repeated("5\r\n", 40000);
  EXPECT_FALSE(CountValues(values, 32768, kDialogueLargestCount, Edition::kTalvorx2).usable);
  const ValueCount dialogue = CountValues(values, 32767, kDialogueLargestCount, Edition::kTalvorx2);
  EXPECT_TRUE(dialogue.usable);
  EXPECT_EQ(dialogue.values.size(), 32767u);
  const ValueCount command_line =
      CountValues(values, 40000, kCommandLineLimits.values, Edition::kTalvorx2);
  EXPECT_TRUE(command_line.usable);
  EXPECT_EQ(command_line.values.size(), 40000u);
  EXPECT_FALSE(
      CountValues(values, kLargestValueCount + 1, kLargestValueCount + 1, Edition::kTalvorx2)
          .usable);
}

// Counts that ask for two thousand million values of a file of three take the room of three.
TEST(OwnCountTest, TheRoomTakenGrowsWithTheFileNotWithTheCounts) {
  const ValueCount count =
      CountValues("1,2,3\r\n", kLargestValueCount, kCommandLineLimits.values, Edition::kTalvorx2);
  EXPECT_TRUE(count.usable);
  EXPECT_EQ(count.values, (std::vector<float>{1.0f, 2.0f, 3.0f}));
  EXPECT_LT(count.values.capacity(), size_t{1} << 20);
}

// Values are read in pieces: the values of every piece, and a refusal far into the file, are
// those of one reading.
TEST(OwnCountTest, ARefusalFarIntoTheFileEndsTheCountThere) {
  const std::string values = Repeated("5\r\n", 9999) + "12.5\r\n" + Repeated("5\r\n", 100);
  const ValueCount talvorx2 = CountValues(values, 20000, kLargestValueCount, Edition::kTalvorx2);
  ASSERT_TRUE(talvorx2.refused.has_value());
  EXPECT_EQ(*talvorx2.refused, 12.5f);
  ASSERT_EQ(talvorx2.values.size(), 10000u);
  EXPECT_EQ(talvorx2.values.back(), 12.5f);
  EXPECT_EQ(talvorx2.values[9998], 5.0f);
  // The earlier edition tests no values: the file ends first.
  const ValueCount talvorx = CountValues(values, 20000, kLargestValueCount, Edition::kTalvorx);
  EXPECT_FALSE(talvorx.refused.has_value());
  EXPECT_EQ(talvorx.values.size(), 10100u);
}

}  // namespace
}  // namespace talvorx
