/*
 * Feeds short texts to FileItemReader and compares the items and faults with lists written by
 * hand. Two reporters turn each Fault into a line of text during the call, because the reader
 * reuses the same Fault for the next one. The value texts are read singly, in one call and without
 * a reporter, and the three ways must agree on the values. The later tests mix the reading calls
 * on one reader and cover name files.
 */
#include "db/file_item_reader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace talvorx {
namespace {

// Every fault reported, written out as "line:item kind 'text' value".
class RecordingReporter : public FaultReporter {
 public:
  void Report(const Fault& fault, float value) override {
    // The entries follow the order of FaultKind from kPastEnd on, so a kind inserted among these
    // five needs its entry at the same place. Only these five kinds may reach this reporter.
    static const char* const kKinds[] = {"past-end", "empty", "not-a-number", "off-scale",
                                         "outside-usable"};
    EXPECT_EQ(fault.file, "dat");
    std::ostringstream line;
    line << fault.line << ':' << fault.column << ' '
         << kKinds[static_cast<int>(fault.kind) - static_cast<int>(FaultKind::kPastEnd)];
    if (fault.kind != FaultKind::kPastEnd) line << " '" << fault.message << "'";
    // Kinds declared after kEmptyItem also show the value; std::to_string gives six decimals, so
    // 1.5 becomes 1.500000.
    if (fault.kind > FaultKind::kEmptyItem) line << ' ' << std::to_string(value);
    faults.push_back(line.str());
  }

  std::vector<std::string> faults;
};

struct ValueCase {
  std::string bytes;
  // The number of items asked for; one more than bytes holds brings out the past-end fault.
  int wanted;
  std::vector<std::string> faults;
};

const ValueCase kValueCases[] = {
    {"5,5\r\n5,5\r\n", 4, {}},
    {"5,5\r\n5,5\r\n", 5, {"2:5 past-end"}},
    {"", 1, {"0:1 past-end"}},
    {"5,abc\r\n1.5x,12\r\n",
     4,
     {"1:2 not-a-number 'abc' 0.000000", "1:2 off-scale 'abc' 0.000000",
      "2:3 not-a-number '1.5x' 1.500000", "2:4 off-scale '12' 12.000000"}},
    {"5,\r\n\r\n0.005,9.999\r\n",
     5,
     {"1:2 empty ''", "1:2 off-scale '' 0.000000", "2:3 empty ''", "2:3 off-scale '' 0.000000",
      "3:4 outside-usable '0.005' 0.005000", "3:5 outside-usable '9.999' 9.999000"}},
    {"0.01 9.99 10 0 -1\r\n",
     5,
     {"1:3 off-scale '10' 10.000000", "1:4 off-scale '0' 0.000000",
      "1:5 off-scale '-1' -1.000000"}},
};

TEST(FileItemReaderTest, ReportsEachFaultOfTheValuesWithItsLineAndItem) {
  for (const ValueCase& c : kValueCases) {
    RecordingReporter one_by_one;
    FileItemReader reader(FileItemReader::Kind::kValues, "dat", c.bytes, &one_by_one);
    std::vector<float> values;
    float value = 0.0f;
    // The count is tested before the call, so a text with exactly the wanted items never reports
    // its end.
    for (int k = 0; k < c.wanted && reader.ReadValue(&value); ++k) values.push_back(value);
    EXPECT_EQ(one_by_one.faults, c.faults) << c.bytes;

    // Read in one call, the values and the faults are the same.
    RecordingReporter at_once;
    FileItemReader bulk(FileItemReader::Kind::kValues, "dat", c.bytes, &at_once);
    std::vector<float> bulk_values(static_cast<size_t>(c.wanted), -1.0f);
    // ReadValues fills the vector before resize cuts it to the number read: with 4 items for 5
    // wanted, the last slot, still -1, is dropped.
    bulk_values.resize(static_cast<size_t>(bulk.ReadValues(bulk_values.data(), c.wanted)));
    EXPECT_EQ(bulk_values, values) << c.bytes;
    EXPECT_EQ(at_once.faults, c.faults) << c.bytes;
    EXPECT_EQ(bulk.item_count(), reader.item_count()) << c.bytes;

    // Without a reporter nothing is judged, and the values are read alike.
    FileItemReader unjudged(FileItemReader::Kind::kValues, "dat", c.bytes, nullptr);
    std::vector<float> plain(static_cast<size_t>(c.wanted), -1.0f);
    plain.resize(static_cast<size_t>(unjudged.ReadValues(plain.data(), c.wanted)));
    EXPECT_EQ(plain, values) << c.bytes;
  }
}

TEST(FileItemReaderTest, ValuesAreReadInTurnsWithTheirLinesAndCharacters) {
  RecordingReporter reporter;
  const std::string bytes = "1.25,2\r\n\r\n3e1 , 4\r\n";
  FileItemReader reader(FileItemReader::Kind::kValues, "dat", bytes, &reporter);
  float values[2];
  ASSERT_EQ(reader.ReadValues(values, 2), 2);
  EXPECT_EQ(values[0], 1.25f);
  EXPECT_EQ(reader.line(), 1);
  float value = 0.0f;
  // The blank second line is item 3, with no characters and the value 0.
  ASSERT_TRUE(reader.ReadValue(&value));
  EXPECT_EQ(reader.line(), 2);
  EXPECT_EQ(reader.value_text(), "");
  ASSERT_EQ(reader.ReadValues(values, 5), 2);
  EXPECT_EQ(values[0], 30.0f);
  EXPECT_EQ(reader.value_text(), "4");
  EXPECT_EQ(reader.line(), 3);
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(reader.item_count(), 5);
  EXPECT_EQ(reporter.faults,
            (std::vector<std::string>{"2:3 empty ''", "2:3 off-scale '' 0.000000",
                                      "3:4 off-scale '3e1' 30.000000", "3:6 past-end"}));
}

class NameFaults : public FaultReporter {
 public:
  // ReadName reports only kPastEnd and kEmptyItem, so whatever is not the first is written as
  // empty.
  void Report(const Fault& fault, float /*value*/) override {
    EXPECT_EQ(fault.file, "org");
    std::ostringstream line;
    line << fault.line << ':' << fault.column
         << (fault.kind == FaultKind::kPastEnd ? " past-end" : " empty");
    faults.push_back(line.str());
  }
  std::vector<std::string> faults;
};

TEST(FileItemReaderTest, NamesAreReadAsUtf8WithTheirLinesAndEmptyNamesReported) {
  NameFaults reporter;
  // Code page 437 bytes (u-umlaut), an empty name after a comma, a quoted name with a comma.
  const std::string bytes = "Gr\x81n,\r\n\"A, b\"\r\n";
  FileItemReader reader(FileItemReader::Kind::kNames, "org", bytes, &reporter);
  std::vector<std::string> names;
  std::vector<int> lines;
  std::string name;
  while (reader.ReadName(&name)) {
    names.push_back(name);
    lines.push_back(reader.line());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Gr\xC3\xBCn", "", "A, b"}));
  EXPECT_EQ(lines, (std::vector<int>{1, 1, 2}));
  EXPECT_EQ(reporter.faults, (std::vector<std::string>{"1:2 empty", "2:4 past-end"}));
}

}  // namespace
}  // namespace talvorx
