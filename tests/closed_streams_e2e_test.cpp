// The programs started with a standard descriptor closed, as `talvorx2 <&-` starts them: the
// dialogue reads a closed input as an input that has ended and refuses a closed output, and the
// command line refuses a closed stream it would use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/scripted_run.h"
#include "tests/vterm_harness.h"

namespace talvorx {
namespace {

const std::string kDataFolder = std::string(TALVORX_SOURCE_DIR) + "/data";
const std::string kTypicalColi = "E1,++-----+-0+---++0+\n";

// Runs the program through the shell with `redirection` (such as "<&-") applied to it.
Outcome RunWithRedirection(const std::string& redirection,
                           const std::vector<std::string>& arguments, const std::string& input = "",
                           const std::string& program = TALVORX2_PROGRAM) {
  ScriptedOptions options;
  options.program = "/bin/sh";
  options.arguments = {"-c", "exec \"$0\" \"$@\" " + redirection, program};
  for (const std::string& argument : arguments) options.arguments.push_back(argument);
  options.folder = kDataFolder;
  options.time_limit = std::chrono::seconds(5);
  return RunScripted(input, options);
}

TEST(ClosedStreamsEndToEnd, TheDialogueTakesAClosedInputAsTheEndOfInput) {
  ScriptedOptions options;
  options.folder = kDataFolder;
  const Outcome ended = RunScripted("", options);
  ASSERT_EQ(ended.status, 1);

  const Outcome closed = RunWithRedirection("<&-", {});
  EXPECT_EQ(closed.status, 1) << "-1 is a hang";
  EXPECT_EQ(closed.out, ended.out);
  EXPECT_EQ(closed.err, "talvorx2: end of input\n");
}

TEST(ClosedStreamsEndToEnd, TheDialogueRefusesAClosedOutput) {
  // The keys of a whole session, which would end with its stamp and status 0: its transcript
  // would be lost.
  const std::string keys = "xnn1\nnnyE1\n++-----+-0+---++0+\nkn";
  const struct {
    std::string program;
    std::string err;
  } cases[] = {
      {TALVORX2_PROGRAM, "talvorx2: standard output is closed\n"},
      {TALVORX_PROGRAM, "talvorx: standard output is closed\n"},
  };
  for (const auto& run : cases) {
    SCOPED_TRACE(run.program);
    const Outcome closed = RunWithRedirection(">&-", {}, keys, run.program);
    EXPECT_EQ(closed.status, 1);
    EXPECT_EQ(closed.out, "");
    EXPECT_EQ(closed.err, run.err);
  }
}

TEST(ClosedStreamsEndToEnd, TheDialogueRefusesAClosedOutputBeforeItTouchesTheTerminal) {
  // Keys at a terminal, standard output closed: the screen is not begun on the terminal.
  VtermHarness terminal;
  terminal.PipeErrors();
  terminal.SetFolder(kDataFolder);
  ASSERT_TRUE(terminal.Spawn({"/bin/sh", "-c", "exec \"$0\" >&-", TALVORX2_PROGRAM}));
  EXPECT_EQ(terminal.WaitExit(), 1) << terminal.ScreenText();
  EXPECT_EQ(terminal.PipedErrors(), "talvorx2: standard output is closed\n");
  // The screen would begin with its escape sequences.
  EXPECT_EQ(terminal.Raw(), "");
}

TEST(ClosedStreamsEndToEnd, TheCommandLineRefusesAClosedStreamItWouldUse) {
  struct Case {
    std::string redirection;
    std::vector<std::string> arguments;
    int status;
    std::string err;
  };
  const std::vector<Case> cases = {
      {"<&-", {"identify", "--row", "1"}, 2, "talvorx2: standard input is closed\n"},
      {"<&-", {"identify", "--row", "1", "-"}, 2, "talvorx2: standard input is closed\n"},
      {">&-", {"identify", "--row", "1"}, 1, "talvorx2: standard output is closed\n"},
      {">&-", {"check", "--row", "1"}, 1, "talvorx2: standard output is closed\n"},
      {">&-", {"--version"}, 1, "talvorx2: standard output is closed\n"},
  };
  for (const Case& run : cases) {
    SCOPED_TRACE(run.redirection + " " + run.arguments.front());
    const Outcome outcome = RunWithRedirection(run.redirection, run.arguments, kTypicalColi);
    EXPECT_EQ(outcome.status, run.status);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, run.err);
  }
}

TEST(ClosedStreamsEndToEnd, ACommandThatDoesNotReadTheClosedInputRuns) {
  ScriptedOptions options;
  options.arguments = {"check", "--row", "1"};
  options.folder = kDataFolder;
  const Outcome open = RunScripted("", options);
  ASSERT_EQ(open.status, 0) << open.err;

  const Outcome closed = RunWithRedirection("<&-", {"check", "--row", "1"});
  EXPECT_EQ(closed.status, 0) << closed.err;
  EXPECT_EQ(closed.out, open.out);
  EXPECT_EQ(closed.err, open.err);
}

}  // namespace
}  // namespace talvorx
