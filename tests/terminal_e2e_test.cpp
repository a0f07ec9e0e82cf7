// The program on a pseudo-terminal of 80 x 25, read through a terminal emulator: the notice and
// title screens, the hidden cursor, and the terminal handed back on every way out.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "dialogue/notice_text.h"
#include "tests/text_helpers.h"
#include "tests/vterm_harness.h"

namespace talvorx {
namespace {

const std::string kProgram = TALVORX2_PROGRAM;

// Waits for the notice screen of a freshly started program.
void StartAtNotice(VtermHarness& terminal) {
  ASSERT_TRUE(terminal.Spawn({kProgram}));
  ASSERT_TRUE(terminal.WaitForText("Hit any key to continue ...")) << terminal.ScreenText();
  terminal.WaitQuiet(50);
}

// Checks what the program leaves behind: cursor shown, original terminal mode, rows 1 to 25
// scrolling together again.
void ExpectTerminalHandedBack(VtermHarness& terminal) {
  EXPECT_TRUE(terminal.CursorVisible());
  EXPECT_FALSE(InRawMode(terminal.Mode()));
  const std::string& raw = terminal.Raw();
  EXPECT_NE(raw.rfind("\x1b[?25h\x1b"
                      "7\x1b[r\x1b"
                      "8"),
            std::string::npos);
  // A line feed on row 25 scrolls the whole screen only when no scroll region is left.
  terminal.Probe("\x1b[25;1H\x1b[2Kprobe\r\n");
  EXPECT_EQ(terminal.Row(24), "probe");
}

TEST(TerminalEndToEnd, NoticeScreenThenTitle) {
  VtermHarness terminal;
  StartAtNotice(terminal);

  EXPECT_EQ(terminal.Row(4), std::string(6, ' ') + "\u2553" + Repeat("\u2500", 62) + "\u2556");
  for (int i = 0; i < 12; ++i) {
    const std::string line(kNoticeText[i]);
    EXPECT_EQ(terminal.Row(5 + i),
              std::string(6, ' ') + "\u2551" + line + std::string(62 - line.size(), ' ') + "\u2551")
        << "notice line " << i + 1;
  }
  EXPECT_EQ(terminal.Row(17), std::string(6, ' ') + "\u2559" + Repeat("\u2500", 62) + "\u255C");
  EXPECT_EQ(terminal.Row(25), "Hit any key to continue ...");
  EXPECT_EQ(terminal.CursorRow(), 25);
  EXPECT_EQ(terminal.CursorColumn(), 28);
  EXPECT_FALSE(terminal.CursorVisible());
  EXPECT_TRUE(InRawMode(terminal.Mode()));

  // A cursor key is one key: it ends the notice and leaves nothing behind for the next question.
  terminal.Send("\x1b[A");
  ASSERT_TRUE(terminal.WaitForText("T A L V O R X")) << terminal.ScreenText();
  terminal.WaitQuiet(100);
  EXPECT_EQ(terminal.Row(1), std::string(32, ' ') + "T A L V O R X");
  EXPECT_EQ(terminal.Row(2),
            std::string(14, ' ') + "** COMPUTER IDENTIFICATION OF MICROORGANISMS **");
  EXPECT_EQ(terminal.Row(3), std::string(32, ' ') + "Experimental");
  EXPECT_EQ(terminal.Row(4), "");
  EXPECT_EQ(terminal.Row(25), "");
  EXPECT_FALSE(terminal.CursorVisible());
  EXPECT_EQ(terminal.WaitExit(300), -1) << "the program must still wait for an answer";
}

// Under a locale whose character set is not UTF-8 the box comes from the terminal's own
// line-drawing set, nothing beyond ASCII is sent, and the plain transcript stays UTF-8.
TEST(TerminalEndToEnd, LocaleWithoutUtf8DrawsTheBoxWithLineDrawing) {
  // The last one names a Latin-1 locale that need not be installed: its name says enough.
  for (const char* locale : {"C", "POSIX", "de_DE.ISO-8859-1"}) {
    VtermHarness terminal;
    terminal.SetEnv("LANG", locale);
    terminal.SetEnv("LC_ALL", locale);
    terminal.PipeOutput();
    StartAtNotice(terminal);
    EXPECT_EQ(terminal.Row(1),
              std::string(19, ' ') + Repeat("\u2500", 15) + " V T Q " + Repeat("\u2500", 15))
        << locale;
    EXPECT_EQ(terminal.Row(4), std::string(6, ' ') + "\u250C" + Repeat("\u2500", 62) + "\u2510");
    EXPECT_EQ(terminal.Row(5), std::string(6, ' ') + "\u2502" + std::string(kNoticeText[0]) +
                                   std::string(62 - kNoticeText[0].size(), ' ') + "\u2502");
    EXPECT_EQ(terminal.Row(17), std::string(6, ' ') + "\u2514" + Repeat("\u2500", 62) + "\u2518");
    terminal.Send("\x03");
    EXPECT_EQ(terminal.WaitExit(), 128 + SIGINT);
    const std::string& raw = terminal.Raw();
    EXPECT_TRUE(std::all_of(raw.begin(), raw.end(), [](char byte) {
      return static_cast<unsigned char>(byte) < 0x80;
    })) << locale;
    // The terminal is left with its ordinary character set.
    EXPECT_NE(raw.rfind("\x1b(B\x1b[?25h"), std::string::npos);
    EXPECT_NE(terminal.PipedOutput().find("\u2553" + Repeat("\u2500", 62) + "\u2556"),
              std::string::npos)
        << terminal.PipedOutput();
  }
}

TEST(TerminalEndToEnd, UninstalledUtf8LocaleStillDrawsUtf8) {
  VtermHarness terminal;
  terminal.SetEnv("LANG", "xx_YY.UTF-8");
  terminal.SetEnv("LC_ALL", "xx_YY.UTF-8");
  StartAtNotice(terminal);
  EXPECT_EQ(terminal.Row(4), std::string(6, ' ') + "\u2553" + Repeat("\u2500", 62) + "\u2556");
  EXPECT_EQ(terminal.Raw().find("\x1b(0"), std::string::npos);
}

TEST(TerminalEndToEnd, LoneEscIsAKeyAfterAShortPause) {
  VtermHarness terminal;
  StartAtNotice(terminal);
  terminal.Send("\x1b");
  EXPECT_TRUE(terminal.WaitForText("T A L V O R X", 2000)) << terminal.ScreenText();
}

// Processor time used by a process, in clock ticks.
long CpuTicks(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string field;
  long user = 0;
  long system = 0;
  for (int k = 3; k <= 15 && fields >> field; ++k) {
    if (k == 14) user = std::stol(field);
    if (k == 15) system = std::stol(field);
  }
  return user + system;
}

TEST(TerminalEndToEnd, WaitingForAKeyUsesNoProcessor) {
  VtermHarness terminal;
  StartAtNotice(terminal);
  const long before = CpuTicks(terminal.pid());
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_LE(CpuTicks(terminal.pid()) - before, 2);  // a busy loop would use about 50
}

// Read calls a process has made so far.
long ReadCalls(pid_t pid) {
  std::ifstream io("/proc/" + std::to_string(pid) + "/io");
  std::string name;
  long value = -1;
  while (io >> name >> value) {
    if (name == "syscr:") return value;
  }
  return -1;
}

TEST(TerminalEndToEnd, EachKeyIsOneReadOfTheTerminal) {
  VtermHarness terminal;
  StartAtNotice(terminal);
  terminal.Send("xnn");
  ASSERT_TRUE(terminal.WaitForText("*YOUR GROUP NUMBER*--> ?")) << terminal.ScreenText();
  terminal.WaitQuiet(50);
  const long before = ReadCalls(terminal.pid());
  ASSERT_GE(before, 0);
  std::string typed;
  for (int k = 0; k < 20; ++k) {
    typed += std::to_string(k % 10);
    terminal.Send(typed.substr(typed.size() - 1));
    ASSERT_TRUE(terminal.WaitForText("? " + typed)) << terminal.ScreenText();
  }
  // The signal pipe is read only when a signal has woken the wait.
  EXPECT_LE(ReadCalls(terminal.pid()) - before, 20 + 2);
}

struct StopCase {
  const char* name;
  int signal_number;  // sent to the program; 0 types Ctrl+C instead
  int status;
};
void PrintTo(const StopCase& stop, std::ostream* out) { *out << stop.name; }

class StoppedWhileWaiting : public ::testing::TestWithParam<StopCase> {};

TEST_P(StoppedWhileWaiting, HandsBackTheTerminal) {
  VtermHarness terminal;
  StartAtNotice(terminal);
  if (GetParam().signal_number != 0) {
    kill(terminal.pid(), GetParam().signal_number);
  } else {
    terminal.Send("\x03");
  }
  EXPECT_EQ(terminal.WaitExit(), GetParam().status);
  ExpectTerminalHandedBack(terminal);
  // The last bytes, a crash's included: ordinary character set, cursor shown, whole-screen
  // scrolling with the cursor kept, and a fresh line after the notice's prompt.
  const std::string hand_back =
      "\x1b(B\x1b[?25h\x1b"
      "7\x1b[r\x1b"
      "8\r\n";
  const std::string& raw = terminal.Raw();
  EXPECT_EQ(raw.substr(raw.size() - std::min(raw.size(), hand_back.size())), hand_back);
}

INSTANTIATE_TEST_SUITE_P(Signals, StoppedWhileWaiting,
                         ::testing::Values(StopCase{"CtrlC", 0, 128 + SIGINT},
                                           StopCase{"SIGINT", SIGINT, 128 + SIGINT},
                                           StopCase{"SIGTERM", SIGTERM, 128 + SIGTERM},
                                           StopCase{"SIGHUP", SIGHUP, 128 + SIGHUP},
                                           StopCase{"SIGSEGV", SIGSEGV, 128 + SIGSEGV},
                                           StopCase{"SIGABRT", SIGABRT, 128 + SIGABRT}),
                         [](const ::testing::TestParamInfo<StopCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(TerminalEndToEnd, ScreenComesBackAfterAStop) {
  VtermHarness terminal;
  StartAtNotice(terminal);
  const std::string notice = terminal.ScreenText();

  // Stopped and continued from outside, while something else wiped the screen.
  kill(terminal.pid(), SIGSTOP);
  terminal.Probe("\x1b[H\x1b[2J");
  kill(terminal.pid(), SIGCONT);
  ASSERT_TRUE(terminal.WaitForText("Hit any key to continue ...")) << terminal.ScreenText();
  terminal.WaitQuiet(50);
  EXPECT_EQ(terminal.ScreenText(), notice);
  EXPECT_EQ(terminal.CursorRow(), 25);
  EXPECT_EQ(terminal.CursorColumn(), 28);
  EXPECT_FALSE(terminal.CursorVisible());

  // Ctrl+Z hands the terminal back and takes it again: on this test terminal nobody can stop
  // the program, so it resumes at once, redraws, and the key is not taken as an answer.
  terminal.Probe("\x1b[H\x1b[2J");
  terminal.Send("\x1a");
  ASSERT_TRUE(terminal.WaitForText("Hit any key to continue ...")) << terminal.ScreenText();
  terminal.WaitQuiet(50);
  EXPECT_EQ(terminal.ScreenText(), notice);
  EXPECT_FALSE(terminal.CursorVisible());
  EXPECT_TRUE(InRawMode(terminal.Mode()));
}

TEST(TerminalEndToEnd, TooSmallTerminalIsRefusedUntouched) {
  for (const auto& [rows, columns] : {std::pair{23, 80}, std::pair{24, 79}}) {
    VtermHarness terminal(rows, columns);
    ASSERT_TRUE(terminal.Spawn({kProgram}));
    EXPECT_EQ(terminal.WaitExit(), 1);
    const std::string& raw = terminal.Raw();
    EXPECT_NE(raw.find("talvorx2: the terminal has " + std::to_string(columns) + " columns and " +
                       std::to_string(rows) + " rows; it needs at least 80 columns and 24 rows"),
              std::string::npos)
        << raw;
    EXPECT_EQ(raw.find('\x1b'), std::string::npos) << "the screen was touched";
    EXPECT_FALSE(InRawMode(terminal.Mode()));
  }
}

}  // namespace
}  // namespace talvorx
