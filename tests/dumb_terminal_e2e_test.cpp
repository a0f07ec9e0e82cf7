// The dialogue on a terminal that says it is dumb (TERM=dumb, as an editor's shell buffer does):
// no screen, no size check, no escape sequences; the plain transcript, and the keys read as the
// lines the user types there, one line for each answer.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/scripted_run.h"
#include "tests/text_helpers.h"
#include "tests/vterm_harness.h"

namespace talvorx {
namespace {

const std::string kProgram = TALVORX2_PROGRAM;

// The lines of a text with their trailing blanks removed and the empty lines at its end dropped,
// as a terminal shows them.
std::string AsShown(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines.push_back(line);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  std::string shown;
  for (const std::string& line : lines) shown += line + "\n";
  return shown;
}

// One answer: the text the program waits behind and the line typed there.
struct Answer {
  std::string prompt;
  std::string line;
  // Whether the question ends its own line before the wait: the echo then stands on a line of
  // its own.
  bool prompt_ends_line;
  // A typed-line question: the transcript holds the typed line already.
  bool typed_line;
};

TEST(DumbTerminalEndToEnd, EachAnswerIsATypedLineAndTheTranscriptIsPlain) {
  const std::string kStrike = "###  STRIKE ANY KEY TO CONTINUE  ###";
  // "nonsense" answers the hardcopy question with its first key alone, "y" and Enter the
  // instructions question alone: the instructions then wait for a line of their own.
  const std::vector<Answer> answers = {
      {"Hit any key to continue ...", "x", false, false},
      {"*DO YOU WANT HARDCOPY FOR THIS SESSION*?", "nonsense", true, false},
      {"*INSTRUCTIONS IN THE USE OF THIS SYSTEM*? ", "y", true, false},
      {kStrike, "", true, false},
      {kStrike, "k", true, false},
      {"*YOUR GROUP NUMBER*--> ? ", "8", false, true},
  };
  // Fewer rows than a screen needs: there is no screen, so no size check.
  VtermHarness terminal(20, 80);
  terminal.SetEnv("TERM", "dumb");
  ASSERT_TRUE(terminal.Spawn({kProgram}));
  for (const Answer& answer : answers) {
    // Raw() grows only while the harness reads, so this counts the prompts before the answer
    // just sent could bring the next one: the same text may come again.
    const size_t seen = Occurrences(terminal.Raw(), answer.prompt);
    ASSERT_TRUE(terminal.WaitUntil([&] {
      return Occurrences(terminal.Raw(), answer.prompt) > seen;
    })) << terminal.Raw();
    terminal.WaitQuiet(50);
    EXPECT_FALSE(InRawMode(terminal.Mode()));
    terminal.Send(answer.line + "\r");
  }
  ASSERT_TRUE(terminal.WaitForText("*ENTER 1) Clinical, 2) Non-clinical* ?")) << terminal.Raw();
  terminal.WaitQuiet(50);
  terminal.Send("\x04");  // the end of the input, at the start of a line
  EXPECT_EQ(terminal.WaitExit(), 1);
  EXPECT_FALSE(InRawMode(terminal.Mode()));
  EXPECT_EQ(terminal.Raw().find('\x1b'), std::string::npos) << terminal.Raw();

  // What the terminal shows is the transcript of scripted mode, where each key is a byte, with
  // the terminal's echo of each answer where the program waited for it; a typed line is not
  // shown twice. The message of the end follows.
  std::string expected = RunScripted("xnyak8\n").out;
  size_t at = 0;
  for (const Answer& answer : answers) {
    at = expected.find(answer.prompt, at);
    ASSERT_NE(at, std::string::npos) << answer.prompt;
    at += answer.prompt.size() + (answer.prompt_ends_line ? 1 : 0);
    if (answer.typed_line) continue;
    expected.insert(at, answer.line + "\n");
    at += answer.line.size() + 1;
  }
  expected += "talvorx2: end of input\n";
  EXPECT_EQ(AsShown(terminal.Transcript()), AsShown(expected));
}

}  // namespace
}  // namespace talvorx
