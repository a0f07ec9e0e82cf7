// The program as a job of an interactive shell on a pseudo-terminal: stopped with Ctrl+Z,
// brought back with fg, sent on with bg, and killed while stopped.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>

#include "tests/vterm_harness.h"

namespace talvorx {
namespace {

const std::string kProgram = TALVORX2_PROGRAM;
const std::string kPrompt = "PROMPT>";
const std::string kNotice = "Hit any key to continue ...";
// Every wait is for a condition; the deadline only ends a wait that would never be met, so it
// leaves room for a machine under heavy load.
constexpr int kPatienceMs = 30000;

// The state letter of a process ('T' when stopped, 'Z' when it ended and its parent has not
// collected it yet), or 0 when it is gone.
char ProcessState(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) return 0;
  return line[line.rfind(')') + 2];
}

// A zombie ('Z') or a process being taken down ('X') has ended as much as one that is gone.
bool Ended(pid_t pid) {
  const char state = ProcessState(pid);
  return state == 0 || state == 'Z' || state == 'X';
}

// bash with job control on the terminal, reporting job changes at once.
class ShellJob : public ::testing::Test {
 protected:
  void SetUp() override {
    terminal_.SetEnv("PS1", kPrompt + " ");
    terminal_.SetEnv("HISTFILE", "/dev/null");
    ASSERT_TRUE(terminal_.Spawn({"bash", "--norc", "--noprofile", "-i"}));
    ASSERT_TRUE(terminal_.WaitForText(kPrompt, kPatienceMs)) << terminal_.ScreenText();
    terminal_.Send("set -b\r");
  }
  // An interactive shell ignores SIGTERM: it is asked to leave. A shell that still holds a
  // stopped job (a test that failed half-way) leaves at the second exit.
  void TearDown() override {
    terminal_.Send("\rexit\rexit\r");
    terminal_.WaitExit(kPatienceMs);
  }

  // Starts the program as the shell's foreground job and waits for its notice, drawn in full.
  void StartProgram() {
    terminal_.Send("clear; " + kProgram + "\r");
    ASSERT_TRUE(terminal_.WaitUntil(
        [&] { return terminal_.Row(25) == kNotice && !terminal_.CursorVisible(); }, kPatienceMs))
        << terminal_.ScreenText();
  }

  // Waits for text in what the terminal received from offset `from` of Raw() on. The screen can
  // lose a line of the shell: under the scroll region of a program stopped from outside, every
  // line the shell writes lands on the bottom row, over the one before.
  bool WaitForOutput(const std::string& text, size_t from) {
    return terminal_.WaitUntil(
        [&] { return terminal_.Raw().find(text, from) != std::string::npos; }, kPatienceMs);
  }

  // Ctrl+Z, and the job's process id as the shell knows it.
  pid_t StopWithCtrlZ() {
    const size_t from = terminal_.Raw().size();
    terminal_.Send("\x1a");
    EXPECT_TRUE(WaitForOutput("Stopped", from)) << terminal_.ScreenText();
    terminal_.Send("echo JOB=$(jobs -p)\r");
    // Up to the end of the line, so that a number still arriving is not cut short.
    const std::regex job("JOB=([0-9]+)\r");
    std::string raw;
    std::smatch found;
    terminal_.WaitUntil(
        [&] {
          raw = terminal_.Raw();
          return std::regex_search(raw, found, job);
        },
        kPatienceMs);
    return found.empty() ? -1 : std::stoi(found[1]);
  }

  bool WaitForState(pid_t pid, char state) {
    return terminal_.WaitUntil([&] { return ProcessState(pid) == state; }, kPatienceMs);
  }

  // Kills the job with the shell's kill %1; true when its process ended. bash can miss the
  // SIGCHLD of a job it killed while stopped and then keeps it as a zombie, still listed as
  // stopped; the external command run afterwards makes it collect every child that ended, and
  // report the job's end before its next prompt.
  bool KillJob(pid_t pid) {
    terminal_.Send("kill %1\r");
    const bool ended = terminal_.WaitUntil([&] { return Ended(pid); }, kPatienceMs);
    terminal_.Send("/bin/true\r");
    return ended;
  }

  VtermHarness terminal_{25, 80};
};

TEST_F(ShellJob, KilledWhileStoppedEndsAtOnce) {
  StartProgram();
  const pid_t program = StopWithCtrlZ();
  ASSERT_GT(program, 0) << terminal_.ScreenText();
  EXPECT_EQ(ProcessState(program), 'T');
  // The terminal was handed back at the stop: cursor shown, whole-screen scrolling.
  EXPECT_TRUE(terminal_.CursorVisible());
  EXPECT_NE(terminal_.Raw().rfind("\x1b(B\x1b[?25h\x1b"
                                  "7\x1b[r\x1b"
                                  "8"),
            std::string::npos);

  // fg brings the screen back; a second Ctrl+Z stops it again.
  terminal_.Send("fg\r");
  ASSERT_TRUE(terminal_.WaitUntil(
      [&] { return terminal_.Row(25) == kNotice && !terminal_.CursorVisible(); }, kPatienceMs))
      << terminal_.ScreenText();
  const size_t before_kill = terminal_.Raw().size();
  terminal_.Send("\x1a");
  ASSERT_TRUE(WaitForOutput("Stopped", before_kill)) << terminal_.ScreenText();
  ASSERT_TRUE(WaitForState(program, 'T'));
  EXPECT_TRUE(KillJob(program)) << "state " << ProcessState(program);
  EXPECT_TRUE(WaitForOutput("Terminated", before_kill)) << terminal_.ScreenText();
  // Killed in the background, it leaves the shell's terminal alone.
  EXPECT_EQ(terminal_.Raw().find("\x1b[1;24r", before_kill), std::string::npos);
}

// Stopped from outside (no Ctrl+Z, so the program never handed the terminal back) and then killed
// in the background: it ends at once instead of stopping again on its terminal reset.
TEST_F(ShellJob, StoppedFromOutsideThenKilledEndsAtOnce) {
  StartProgram();
  std::ifstream children("/proc/" + std::to_string(terminal_.pid()) + "/task/" +
                         std::to_string(terminal_.pid()) + "/children");
  pid_t program = -1;
  children >> program;
  ASSERT_GT(program, 0);
  const size_t before_stop = terminal_.Raw().size();
  ASSERT_EQ(kill(program, SIGSTOP), 0);
  EXPECT_TRUE(WaitForOutput("Stopped", before_stop)) << terminal_.ScreenText();
  ASSERT_TRUE(WaitForState(program, 'T'));
  EXPECT_TRUE(KillJob(program)) << "state " << ProcessState(program);
  EXPECT_TRUE(WaitForOutput("Terminated", before_stop)) << terminal_.ScreenText();
}

TEST_F(ShellJob, SentToTheBackgroundItStopsAgainAndCanStillBeKilled) {
  StartProgram();
  const pid_t program = StopWithCtrlZ();
  ASSERT_GT(program, 0) << terminal_.ScreenText();
  const size_t before_bg = terminal_.Raw().size();
  terminal_.Send("bg\r");
  // A background job that wants its terminal is stopped for it: the shell says so again.
  EXPECT_TRUE(WaitForOutput("Stopped", before_bg)) << terminal_.ScreenText();
  EXPECT_TRUE(WaitForState(program, 'T'));
  EXPECT_TRUE(KillJob(program)) << "state " << ProcessState(program);
}

}  // namespace
}  // namespace talvorx
