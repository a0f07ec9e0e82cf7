#include "cli/isolate_input.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/test_folder.h"

namespace talvorx {

// How a failed expectation shows what NextLine gave.
static void PrintTo(LineRead read, std::ostream* out) {
  const char* const names[] = {"kLine", "kTooLong", "kEnd", "kError"};
  *out << names[static_cast<int>(read)];
}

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

// A file cut short while it is read yields less than it held when it was opened: its end is a
// read fault, not the end of a shorter file. One that grows is read to its new end.
TEST(IsolateInputTest, AFileThatChangesWhileItIsReadIsReadToItsEndOrFails) {
  struct Case {
    const char* change;
    long skipped_bytes;  // where the file stands when the input is made
    long new_size;       // what it is cut to or grown to after the first line (-1: left alone)
    LineRead last;       // what the reading ends with
    long lines;          // the lines read before it
  };
  // 20,000 lines of 10 bytes: four reads of 64 KiB and a last one.
  constexpr long kLines = 20000;
  const Case cases[] = {
      {"left alone", 0, -1, LineRead::kEnd, kLines},
      {"left alone, opened at its 50th line", 490, -1, LineRead::kEnd, kLines - 49},
      {"cut at a line end", 0, 150000, LineRead::kError, 15000},
      {"cut within a line", 0, 150005, LineRead::kError, 15000},
      {"grown by 100 lines", 0, 201000, LineRead::kEnd, kLines + 100},
  };
  for (const Case& c : cases) {
    TestFolder folder;
    std::string text;
    for (long k = 0; k < kLines; ++k) {
      char line[32];
      std::snprintf(line, sizeof line, "S%05ld,+-\n", k);
      text += line;
    }
    ASSERT_EQ(text.size(), 10u * kLines);
    const std::string path = folder.Write("isolates", text);
    const int fd = open(path.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(lseek(fd, c.skipped_bytes, SEEK_SET), c.skipped_bytes);
    IsolateInput input({IsolateSource{"isolates", fd, true, {}}});
    std::string line;
    ASSERT_EQ(input.NextLine(&line), LineRead::kLine) << c.change;
    if (c.new_size >= 0) {
      const int writer = open(path.c_str(), O_WRONLY | O_APPEND);
      ASSERT_GE(writer, 0);
      if (c.new_size < static_cast<long>(text.size())) {
        ASSERT_EQ(ftruncate(writer, c.new_size), 0);
      } else {
        std::string more;
        while (more.size() + text.size() < static_cast<size_t>(c.new_size)) more += "S99999,+-\n";
        ASSERT_EQ(write(writer, more.data(), more.size()), static_cast<ssize_t>(more.size()));
      }
      close(writer);
    }
    long lines = 1;
    LineRead read;
    while ((read = input.NextLine(&line)) == LineRead::kLine) ++lines;
    EXPECT_EQ(read, c.last) << c.change;
    EXPECT_EQ(lines, c.lines) << c.change;
    if (c.last == LineRead::kError) {
      EXPECT_EQ(input.error_text(), "changed while it was read") << c.change;
      EXPECT_EQ(input.NextLine(&line), LineRead::kError) << c.change << ": a fault stays";
    }
  }
}

// Once a read has found the end of a file it is not read again: at a terminal one Ctrl+D ends
// the input after a line ended by Enter, and two after a line without one (the first hands over
// the line's bytes). What is typed after that is left to whoever reads the terminal next.
TEST(IsolateInputTest, AnEndOfInputIsNeverReadAgain) {
  struct Case {
    const char* typed;
    const char* line;
  };
  const Case cases[] = {
      {"E1,+-\n\x04", "E1,+-"},
      {"E1,+-\x04\x04", "E1,+-"},
  };
  for (const Case& c : cases) {
    int terminal = -1;
    int program_side = -1;
    ASSERT_EQ(openpty(&terminal, &program_side, nullptr, nullptr, nullptr), 0);
    const std::string typed = std::string(c.typed) + "E2,-+\n";
    ASSERT_EQ(write(terminal, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    {
      IsolateInput input({IsolateSource{"-", program_side, false, {}}});
      std::string line;
      EXPECT_EQ(input.NextLine(&line), LineRead::kLine) << c.typed;
      EXPECT_EQ(line, c.line);
      EXPECT_EQ(input.NextLine(&line), LineRead::kEnd) << c.typed;
      EXPECT_EQ(input.NextLine(&line), LineRead::kEnd) << c.typed;
    }
    // The line typed after the end is still there, unread.
    pollfd ready{program_side, POLLIN, 0};
    ASSERT_EQ(poll(&ready, 1, 5000), 1) << c.typed << ": the next line was read";
    char left[64];
    const ssize_t count = read(program_side, left, sizeof left);
    EXPECT_EQ(std::string(left, count > 0 ? static_cast<size_t>(count) : 0), "E2,-+\n") << c.typed;
    close(program_side);
    close(terminal);
  }
}

}  // namespace
}  // namespace talvorx
