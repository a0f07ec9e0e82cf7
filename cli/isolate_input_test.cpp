/*
 * Runs IsolateInput over texts in memory, and once over a real descriptor. ReadAll turns a list of
 * sources into records of outcome, file name, line number and text, which the tests compare whole.
 * The failing read calls NextLine directly, because ReadAll stops alike at an end and an error.
 */
#include "cli/isolate_input.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace talvorx {
namespace {

struct ReadLine {
  LineRead read;
  std::string name;
  int number;
  std::string text;

  bool operator==(const ReadLine&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ReadLine& line) {
  // Cut to 40 characters, as a failed comparison may print lines of a mebibyte.
  return out << static_cast<int>(line.read) << " " << line.name << ":" << line.number << " \""
             << line.text.substr(0, 40) << "\"";
}

std::vector<ReadLine> ReadAll(std::vector<IsolateSource> sources) {
  IsolateInput input(std::move(sources));
  std::vector<ReadLine> lines;
  std::string line;
  for (;;) {
    const LineRead read = input.NextLine(&line);
    if (read == LineRead::kEnd || read == LineRead::kError) break;
    lines.push_back({read, input.name(), input.line_number(), line});
  }
  return lines;
}

IsolateSource Text(const char* name, const std::string& text) {
  // The source keeps only a view of text, so the string must outlive the reading.
  return IsolateSource{name, -1, false, text};
}

TEST(IsolateInputTest, EveryLineEndEndsALineAndFilesFollowOneAnother) {
  // The last line has no line end: the end of the file closes it, and "e,+" is not joined to it.
  const std::string first =
      "\xEF\xBB\xBF"
      "a,+\nb,-\r\nc,0\rd,+";
  const std::string second =
      "\xEF\xBB\xBF"
      "e,+\r\r\nf,-\n";
  const std::vector<ReadLine> expected = {
      {LineRead::kLine, "one", 1, "a,+"}, {LineRead::kLine, "one", 2, "b,-"},
      {LineRead::kLine, "one", 3, "c,0"}, {LineRead::kLine, "one", 4, "d,+"},
      {LineRead::kLine, "two", 1, "e,+"}, {LineRead::kLine, "two", 2, ""},
      {LineRead::kLine, "two", 3, "f,-"},
  };
  EXPECT_EQ(ReadAll({Text("one", first), Text("two", second)}), expected);
}

TEST(IsolateInputTest, ACrLfSplitBetweenTwoReadsEndsOneLine) {
  // The reads take 64 KiB at a time: the CR is the last byte of the first.
  const std::string long_strain(64 * 1024 - 4, 'x');
  // 65532 letters and ",+-" make 65535 bytes, the CR is byte 65536, and the LF opens the second
  // read.
  const std::string text = long_strain + ",+-\r\nnext,+\n";
  const std::vector<ReadLine> lines = ReadAll({Text("in", text)});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, long_strain + ",+-");
  EXPECT_EQ(lines[1], (ReadLine{LineRead::kLine, "in", 2, "next,+"}));
}

TEST(IsolateInputTest, AnOverlongLineIsPassedOverAndTheReadingGoesOn) {
  const std::string text = "a,+\n" + std::string(kLongestIsolateLine + 1, '+') + "\nb,-\n";
  const std::vector<ReadLine> expected = {
      {LineRead::kLine, "in", 1, "a,+"},
      {LineRead::kTooLong, "in", 2, ""},
      {LineRead::kLine, "in", 3, "b,-"},
  };
  EXPECT_EQ(ReadAll({Text("in", text)}), expected);
  // A line of exactly the longest length is a line.
  const std::string longest(kLongestIsolateLine, '+');
  EXPECT_EQ(ReadAll({Text("in", longest)}),
            (std::vector<ReadLine>{{LineRead::kLine, "in", 1, longest}}));
}

TEST(IsolateInputTest, AReadErrorIsToldApartFromTheEnd) {
  // A folder can be opened for reading, but read on it fails with EISDIR, which gives a sure
  // error. The input closes the descriptor.
  const int folder = open(".", O_RDONLY | O_DIRECTORY);
  ASSERT_GE(folder, 0);
  IsolateInput input({IsolateSource{"folder", folder, true, {}}});
  std::string line;
  EXPECT_EQ(input.NextLine(&line), LineRead::kError);
  EXPECT_EQ(input.error(), EISDIR);
}

}  // namespace
}  // namespace talvorx
