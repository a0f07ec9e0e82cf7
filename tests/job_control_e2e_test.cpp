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

// The state letter of a process ('T' when stopped), or 0 when it is gone.
char ProcessState(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) return 0;
  return line[line.rfind(')') + 2];
}

// bash with job control on the terminal, reporting job changes at once.
class ShellJob : public ::testing::Test {
 protected:
  void SetUp() override {
    terminal_.SetEnv("PS1", kPrompt + " ");
    terminal_.SetEnv("HISTFILE", "/dev/null");
    ASSERT_TRUE(terminal_.Spawn({"bash", "--norc", "--noprofile", "-i"}));
    ASSERT_TRUE(terminal_.WaitForText(kPrompt)) << terminal_.ScreenText();
    terminal_.Send("set -b\r");
  }
  // An interactive shell ignores SIGTERM: it is asked to leave.
  void TearDown() override {
    terminal_.Send("\rexit\r");
    terminal_.WaitExit(2000);
  }

  // Starts the program as the shell's foreground job and waits for its notice.
  void StartProgram() {
    terminal_.Send("clear; " + kProgram + "\r");
    ASSERT_TRUE(terminal_.WaitForText("Hit any key to continue ...")) << terminal_.ScreenText();
    terminal_.WaitQuiet(50);
  }

  // Ctrl+Z, and the job's process id as the shell knows it.
  pid_t StopWithCtrlZ() {
    terminal_.Send("\x1a");
    EXPECT_TRUE(terminal_.WaitForText("Stopped")) << terminal_.ScreenText();
    terminal_.Send("echo JOB=$(jobs -p)\r");
    const std::regex job("JOB=([0-9]+)");
    std::smatch found;
    terminal_.WaitUntil([&] {
      const std::string screen = terminal_.ScreenText();
      return std::regex_search(screen, found, job);
    });
    const std::string screen = terminal_.ScreenText();
    return std::regex_search(screen, found, job) ? std::stoi(found[1]) : -1;
  }

  bool WaitForState(pid_t pid, char state) {
    return terminal_.WaitUntil([&] { return ProcessState(pid) == state; }, 3000);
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
  ASSERT_TRUE(terminal_.WaitUntil([&] {
    return terminal_.Row(25) == "Hit any key to continue ..." && !terminal_.CursorVisible();
  })) << terminal_.ScreenText();
  const size_t before_kill = terminal_.Raw().size();
  terminal_.Send("\x1a");
  ASSERT_TRUE(WaitForState(program, 'T'));
  terminal_.Send("kill %1\r");
  EXPECT_TRUE(WaitForState(program, 0)) << "state " << ProcessState(program);
  EXPECT_TRUE(terminal_.WaitForText("Terminated")) << terminal_.ScreenText();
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
  ASSERT_EQ(kill(program, SIGSTOP), 0);
  EXPECT_TRUE(terminal_.WaitForText("Stopped")) << terminal_.ScreenText();
  ASSERT_TRUE(WaitForState(program, 'T'));
  terminal_.Send("kill %1\r");
  EXPECT_TRUE(WaitForState(program, 0)) << "state " << ProcessState(program);
  EXPECT_TRUE(terminal_.WaitForText("Terminated")) << terminal_.ScreenText();
}

TEST_F(ShellJob, SentToTheBackgroundItStopsAgainAndCanStillBeKilled) {
  StartProgram();
  const pid_t program = StopWithCtrlZ();
  ASSERT_GT(program, 0) << terminal_.ScreenText();
  terminal_.Send("bg\r");
  // A background job that wants its terminal is stopped for it: the shell says so again.
  const auto stops = [&] {
    const std::string screen = terminal_.ScreenText();
    size_t count = 0;
    for (size_t at = screen.find("Stopped"); at != std::string::npos;
         at = screen.find("Stopped", at + 1)) {
      ++count;
    }
    return count;
  };
  EXPECT_TRUE(terminal_.WaitUntil([&] { return stops() == 2; })) << terminal_.ScreenText();
  EXPECT_TRUE(WaitForState(program, 'T'));
  terminal_.Send("kill %1\r");
  EXPECT_TRUE(WaitForState(program, 0)) << "state " << ProcessState(program);
}

}  // namespace
}  // namespace talvorx
