// Typed lines longer than the rest of the row, on a pseudo-terminal of 80 x 25: a 65-character
// path, 100 digits at the group prompt and 100 results in the vertical form wrap at column 80
// and scroll the screen, on the screen and in the scrollback, and are edited across the wrap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/test_folder.h"
#include "tests/text_helpers.h"
#include "tests/vterm_harness.h"

namespace talvorx {
namespace {

const std::string kProgram = TALVORX2_PROGRAM;
const std::string kLeft = "\x1b[D";
const std::string kHome = "\x1b[H";
const std::string kEnd = "\x1b[F";
const std::string kInsert = "\x1b[2~";
const std::string kDelete = "\x1b[3~";
const std::string kBackspace = "\x7f";

// The rows a line of text fills from column 1, at most 80 characters each.
std::vector<std::string> Wrapped(const std::string& text) {
  std::vector<std::string> rows;
  for (size_t pos = 0; pos < text.size(); pos += 80) rows.push_back(text.substr(pos, 80));
  return rows;
}

// The terminal's scrollback and screen as lines.
std::vector<std::string> TranscriptLines(const VtermHarness& terminal) {
  std::vector<std::string> lines;
  const std::string text = terminal.Transcript();
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// True when the rows follow each other somewhere in the scrollback and screen.
bool HasRowsInOrder(const VtermHarness& terminal, const std::vector<std::string>& rows) {
  const std::vector<std::string> lines = TranscriptLines(terminal);
  for (size_t first = 0; first + rows.size() <= lines.size(); ++first) {
    if (std::equal(rows.begin(), rows.end(), lines.begin() + static_cast<long>(first))) return true;
  }
  return false;
}

class TypedLineEndToEnd : public ::testing::Test {
 protected:
  void Start() {
    ASSERT_TRUE(terminal_.Spawn({kProgram}));
    Answer("Hit any key to continue ...", " ");
    Answer("HARDCOPY FOR THIS SESSION", "n");
    Answer("*INSTRUCTIONS IN THE USE OF THIS SYSTEM*?", "n");
  }
  void Answer(const std::string& shown, const std::string& keys) {
    ASSERT_TRUE(terminal_.WaitForText(shown)) << "waiting for " << shown << "\n"
                                              << terminal_.ScreenText();
    terminal_.WaitQuiet(30);
    terminal_.Send(keys);
  }
  // Waits until the line is open behind the prompt on row 24, where typing past column 80
  // scrolls the screen.
  void WaitForPromptOnTheBottomRow(const std::string& prompt) {
    ASSERT_TRUE(terminal_.WaitUntil([&] {
      return terminal_.Row(24) + " " == prompt && terminal_.CursorVisible() &&
             terminal_.CursorColumn() == static_cast<int>(prompt.size()) + 1;
    })) << terminal_.ScreenText();
    terminal_.WaitQuiet(30);
  }
  // Types keys into the open line and checks that rows 25 - rows.size() to 24 show the rows and
  // the cursor stands at cursor_row, cursor_column.
  void TypeAndExpect(const std::string& keys, const std::vector<std::string>& rows, int cursor_row,
                     int cursor_column) {
    terminal_.Send(keys);
    const int first = 25 - static_cast<int>(rows.size());
    EXPECT_TRUE(terminal_.WaitUntil([&] { return terminal_.Row(24) == rows.back(); }))
        << terminal_.ScreenText();
    terminal_.WaitQuiet(30);
    for (size_t k = 0; k < rows.size(); ++k) {
      EXPECT_EQ(terminal_.Row(first + static_cast<int>(k)), rows[k]) << "row " << first + k;
    }
    EXPECT_EQ(terminal_.CursorRow(), cursor_row);
    EXPECT_EQ(terminal_.CursorColumn(), cursor_column);
    EXPECT_TRUE(terminal_.CursorVisible());
  }

  VtermHarness terminal_;
  TestFolder folder_;
};

TEST_F(TypedLineEndToEnd, ALongPathIsTypedEditedAndOpened) {
  const std::string start = folder_.path().string() + "/organisms-";
  const std::string path = start + std::string(65 - start.size(), 'o');
  ASSERT_EQ(path.size(), 65u);
  folder_.Write(path.substr(folder_.path().string().size() + 1), "Alpha\r\nBeta\r\n");
  Start();
  Answer("*YOUR GROUP NUMBER*--> ?", "9\r");
  const std::string prompt = "What is your ORGANISM NAME file? ";
  WaitForPromptOnTheBottomRow(prompt);

  // A wrong character typed in column 80: the 47 characters up to it and 19 behind it take two
  // rows.
  const std::string typo = path.substr(0, 46) + "Z" + path.substr(46);
  TypeAndExpect(typo, Wrapped(prompt + typo), 24, 20);
  // Back across the wrap to it, and out again.
  TypeAndExpect(Repeat(kLeft, 19) + kBackspace, Wrapped(prompt + path), 23, 80);
  // Home, overwrite the first character with itself, Tab pushes the line on by 8 blanks,
  // Backspace takes one back, Del and a retyped character change nothing, End goes behind it.
  const std::string pushed = std::string(7, ' ') + path;
  TypeAndExpect(kHome + kInsert + path.substr(0, 1) + kInsert + kHome + "\t" + kBackspace +
                    kDelete + path.substr(0, 1) + kEnd,
                Wrapped(prompt + pushed), 24, 26);
  terminal_.Send("\r");

  // The program opened the file the line names: the leading blanks are no part of the name.
  ASSERT_TRUE(terminal_.WaitForText("2  MICROORGANISM NAMES")) << terminal_.ScreenText();
  EXPECT_TRUE(HasRowsInOrder(terminal_, Wrapped(prompt + pushed))) << terminal_.Transcript();
}

TEST_F(TypedLineEndToEnd, HundredDigitsAtTheGroupPrompt) {
  Start();
  // A refused answer shows the menu again, which fills the screen.
  Answer("*YOUR GROUP NUMBER*--> ?", "0\r");
  const std::string prompt = "*YOUR GROUP NUMBER*--> ? ";
  WaitForPromptOnTheBottomRow(prompt);
  const std::string digits = std::string(99, '0') + "9";  // its value is 9
  TypeAndExpect(digits, Wrapped(prompt + digits), 24, 46);
  terminal_.Send("\r");
  ASSERT_TRUE(terminal_.WaitForText("What is your ORGANISM NAME file?")) << terminal_.ScreenText();
  terminal_.WaitQuiet(30);
  // The two rows scrolled up as the dialogue went on; the scrollback keeps them.
  EXPECT_TRUE(HasRowsInOrder(terminal_, Wrapped(prompt + digits))) << terminal_.Transcript();
}

TEST_F(TypedLineEndToEnd, HundredResultsInTheVerticalForm) {
  // Three species and 100 tests: Alpha is mostly positive, the others mostly negative.
  std::string tests;
  for (int k = 1; k <= 100; ++k) tests.append("T").append(std::to_string(k)).append("\r\n");
  std::string positive = "9";
  std::string negative = "1";
  for (int k = 2; k <= 100; ++k) positive.append(",9"), negative.append(",1");
  const std::string names = "Alpha\r\nBeta\r\nGamma\r\n";
  const std::string values = positive + "\r\n" + negative + "\r\n" + negative + "\r\n";
  const std::string organisms = folder_.Write("organisms", names);
  const std::string test_names = folder_.Write("tests", tests);
  const std::string probabilities = folder_.Write("probabilities", values);
  Start();
  Answer("*YOUR GROUP NUMBER*--> ?", "9\r");
  Answer("What is your ORGANISM NAME file?", organisms + "\r");
  Answer("MICROORGANISM NAMES", "y");
  Answer("What is your TEST NAME file?", test_names + "\r");
  Answer("TEST NAMES FOUND", "y");
  Answer("What is your PROBABILITY DATA file?", probabilities + "\r");
  Answer("SPECIES IN DATA BASE*?", "n");
  Answer("EVALUATION OF YOUR MISSING TESTS*?", "n");
  Answer("TESTS PRINTED VERTICALLY*?", "y");
  Answer("*WHAT IS YOUR STRAIN NUMBER* ?", "S1\r");
  // The line opens at column 1 of row 24, below the headings (each wrapped over two rows).
  ASSERT_TRUE(terminal_.WaitUntil([&] {
    return terminal_.CursorVisible() && terminal_.CursorRow() == 24 &&
           terminal_.CursorColumn() == 1;
  })) << terminal_.ScreenText();
  terminal_.WaitQuiet(30);
  ASSERT_EQ(terminal_.Row(23), std::string(19, ' ') + "0");  // the fourth character of T100

  // 79 results, a wrong one in column 80, 21 more: then Backspace at the start of row 24.
  const std::string results = std::string(79, '+') + std::string(21, '-');
  const std::string typo = results.substr(0, 79) + "x" + results.substr(79);
  TypeAndExpect(typo, Wrapped(typo), 24, 22);
  TypeAndExpect(Repeat(kLeft, 21) + kBackspace, Wrapped(results), 23, 80);
  terminal_.Send(kEnd + "\r");

  ASSERT_TRUE(terminal_.WaitForText("Alpha")) << terminal_.ScreenText();
  EXPECT_TRUE(HasRowsInOrder(terminal_, Wrapped(results))) << terminal_.Transcript();
}

}  // namespace
}  // namespace talvorx
