// A typed line that runs past column 80 on the bottom row of the scrolling area: it wraps and
// scrolls like all other output, on the screen and in the transcript, and every editing key keeps
// working across the wrap.
#include "console/line_editor.h"

#include <gtest/gtest.h>

#include <cctype>
#include <deque>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/screen_grid.h"
#include "console/transcript.h"

namespace talvorx {
namespace {

// Hands out its keys and notes where the screen's cursor stood before each one was taken.
class WatchedKeyboard : public Keyboard {
 public:
  WatchedKeyboard(const ScreenGrid& screen, std::vector<std::string> keys)
      : screen_(screen), keys_(keys.begin(), keys.end()) {}

  std::string PollKey() override { return WaitKey(); }
  std::string WaitKey() override {
    cursors.emplace_back(screen_.cursor_row(), screen_.cursor_column());
    if (keys_.empty()) return std::string(1, kEnterKey);
    std::string key = keys_.front();
    keys_.pop_front();
    return key;
  }

  std::vector<std::pair<int, int>> cursors;

 private:
  const ScreenGrid& screen_;
  std::deque<std::string> keys_;
};

const std::string kPrompt = "What is your ORGANISM NAME file? ";  // the line starts in column 34

std::string Path65() {
  std::string path = "/home/lab/isolates/";
  while (path.size() < 65) path += static_cast<char>('a' + path.size() % 26);
  return path;
}

std::vector<std::string> Characters(const std::string& text) {
  std::vector<std::string> keys;
  for (const char c : text) keys.emplace_back(1, c);
  return keys;
}

std::vector<std::string> Times(int count, const std::string& key) {
  return std::vector<std::string>(static_cast<size_t>(count), key);
}

std::vector<std::string> Join(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> keys;
  for (const auto& part : parts) keys.insert(keys.end(), part.begin(), part.end());
  return keys;
}

// The last 24 lines of a transcript, as the scrolling area shows them when the cursor is on
// row 24 (trailing blanks removed).
std::vector<std::string> LastRows(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines.push_back(line);
  }
  if (!text.empty() && text.back() == '\n') lines.emplace_back();
  if (lines.size() > 24) lines.erase(lines.begin(), lines.end() - 24);
  return lines;
}

struct Case {
  const char* name;
  std::vector<std::string> keys;  // typed behind the prompt, before Enter
  std::string line;               // what the editor returns
  int cursor_row;                 // where the cursor stands before Enter
  int cursor_column;
};

void PrintTo(const Case& test_case, std::ostream* out) { *out << test_case.name; }

class LongTypedLine : public ::testing::TestWithParam<Case> {};

TEST_P(LongTypedLine, WrapsAndScrollsWhileItIsEdited) {
  const Case& test_case = GetParam();
  ScreenGrid screen;
  Transcript transcript;
  WatchedKeyboard keys(screen, test_case.keys);
  Console console(screen, keys);
  console.AddDisplay(&transcript);
  for (int k = 1; k <= 30; ++k) {  // the screen is full: the prompt stands on row 24
    console.Print("line " + std::to_string(k));
    console.EndLine();
  }
  console.Print(kPrompt);

  EXPECT_EQ(EditTypedLine(console), test_case.line);
  EXPECT_EQ(keys.cursors.back(), std::make_pair(test_case.cursor_row, test_case.cursor_column));
  console.EndLine();

  // The screen shows what the transcript ends with: the line wrapped at column 80, the rows
  // above scrolled up by as many rows as it took.
  const std::vector<std::string> expected = LastRows(transcript.text());
  ASSERT_EQ(expected.size(), 24u);
  for (int row = 1; row <= 24; ++row) {
    EXPECT_EQ(screen.TrimmedRow(row), expected[static_cast<size_t>(row - 1)]) << "row " << row;
  }
  const std::string shown = kPrompt + test_case.line;
  std::string wrapped;
  for (size_t pos = 0; pos < shown.size(); pos += 80) wrapped += shown.substr(pos, 80) + "\n";
  EXPECT_EQ(transcript.text().substr(transcript.text().size() - wrapped.size()), wrapped);
  EXPECT_EQ(console.row(), 24);
  EXPECT_EQ(console.column(), 1);
}

const std::string kPath = Path65();
const std::string kLeft = SpecialKey(key_code::kLeft);
const std::string kRight = SpecialKey(key_code::kRight);
const std::string kHome = SpecialKey(key_code::kHome);
const std::string kEnd = SpecialKey(key_code::kEnd);
const std::string kDel = SpecialKey(key_code::kDelete);
const std::string kIns = SpecialKey(key_code::kInsert);
const std::string kBackspace(1, kBackspaceKey);
const std::string kEsc(1, kEscKey);
const std::string kTab(1, kTabKey);

// The prompt ends at column 33 of row 24: 47 characters fill that row, the 48th begins row 24
// after one scroll, so it stands at row 24 column 1 and the first character at row 23 column 34.
INSTANTIATE_TEST_SUITE_P(
    Table, LongTypedLine,
    ::testing::Values(
        Case{"path typed", Characters(kPath), kPath, 24, 19},
        Case{"exactly to column 80", Characters(kPath.substr(0, 47)), kPath.substr(0, 47), 24, 80},
        Case{"one past column 80", Characters(kPath.substr(0, 48)), kPath.substr(0, 48), 24, 2},
        Case{"Backspace back over the wrap", Join({Characters(kPath), Times(19, kBackspace)}),
             kPath.substr(0, 46), 23, 80},
        Case{"Backspace behind the wrap", Join({Characters(kPath), Times(18, kLeft), {kBackspace}}),
             kPath.substr(0, 46) + kPath.substr(47), 23, 80},
        Case{"Left across the wrap, then insert",
             Join({Characters(kPath), Times(19, kLeft), {"X"}}),
             kPath.substr(0, 46) + "X" + kPath.substr(46), 24, 1},
        Case{"Right across the wrap, overwriting",
             Join({Characters(kPath), {kHome}, Times(46, kRight), {kIns, "X", "Y"}}),
             kPath.substr(0, 46) + "XY" + kPath.substr(48), 24, 2},
        Case{"Home and Del pull the second row up", Join({Characters(kPath), {kHome, kDel}}),
             kPath.substr(1), 23, 34},
        Case{"End after Home", Join({Characters(kPath), {kHome, kEnd}}), kPath, 24, 19},
        Case{"Tab at the start pushes the line on", Join({Characters(kPath), {kHome, kTab}}),
             std::string(8, ' ') + kPath, 23, 42},
        Case{"Esc clears both rows", Join({Characters(kPath), {kEsc}, Characters("short")}),
             "short", 23, 39},
        Case{"255 characters over four rows", Characters(std::string(255, '7') + "88"),
             std::string(255, '7'), 24, 49}),
    [](const ::testing::TestParamInfo<Case>& info) {
      std::string name = info.param.name;
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

// Keys typed into the line editor and the line they leave.
TEST(LineEditorTest, EditingKeys) {
  const std::string left = SpecialKey(key_code::kLeft);
  const std::string right = SpecialKey(key_code::kRight);
  const std::string home = SpecialKey(key_code::kHome);
  const std::string end = SpecialKey(key_code::kEnd);
  const std::string del = SpecialKey(key_code::kDelete);
  const std::string ins = SpecialKey(key_code::kInsert);
  const struct {
    std::vector<std::string> keys;
    std::string line;
  } cases[] = {
      {{"a", "b", "c", "\b"}, "ab"},
      {{"a", "b", "c", "\x7f"}, "ab"},
      {{"a", "b", "c", left, left, del}, "ac"},
      {{"a", "b", "c", home, "x", end, "y"}, "xabcy"},
      {{"a", "b", "c", home, ins, "X", "Y"}, "XYc"},
      {{"a", "b", "c", home, ins, "X", ins, "Y"}, "XYbc"},
      {{"a", "b", "\x1b", "c"}, "c"},
      {{"a", "\t", "b"}, "a       b"},
      {{"\t", "\t", "b"}, std::string(16, ' ') + "b"},
      {{"a", left, left, "\b", right, right, "z"}, "az"},
      {{"a", SpecialKey(key_code::kF1), SpecialKey(key_code::kCtrlPrtSc)}, "a"},
      {{"a", "\x01", "\xff"}, "a\x01\xff"},
  };
  for (const auto& c : cases) {
    LineEditor editor;
    for (const std::string& key : c.keys) editor.Apply(key);
    EXPECT_EQ(editor.Text(), c.line);
  }
}

}  // namespace
}  // namespace talvorx
