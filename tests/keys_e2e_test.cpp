// Every key is one key, in scripted mode and on a pseudo-terminal: function keys the decoder
// names, keys it does not name, keypad Enter; the reports a terminal sends and the marks around
// pasted text are no keys at all.
#include <gtest/gtest.h>

#include <string>

#include "tests/scripted_run.h"
#include "tests/vterm_harness.h"

namespace talvorx {
namespace {

struct KeyCase {
  const char* name;
  std::string bytes;
};

void PrintTo(const KeyCase& key, std::ostream* out) { *out << key.name; }

// The start answered by plain keys: a key for the notice, no hardcopy, no instructions; the input
// then ends at the group menu.
const std::string kPlainStart = "xnn";

class OneKeyEach : public ::testing::TestWithParam<KeyCase> {};

// The key ends the notice and answers both one-key questions with no: the run is the one the
// plain keys give, so the key was taken exactly once each time.
TEST_P(OneKeyEach, AnswersAsAnyOtherKeyInScriptedMode) {
  static const Outcome plain = RunScripted(kPlainStart);
  ASSERT_EQ(plain.status, 1);
  const std::string& key = GetParam().bytes;
  const Outcome run = RunScripted(key + key + key);
  EXPECT_EQ(run.status, plain.status);
  EXPECT_EQ(run.out, plain.out);
  EXPECT_EQ(run.err, plain.err);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, OneKeyEach,
    ::testing::Values(KeyCase{"F11", "\x1b[23~"}, KeyCase{"F12", "\x1b[24~"},
                      KeyCase{"ShiftF11", "\x1b[23;2~"}, KeyCase{"ShiftF12", "\x1b[24;2~"},
                      KeyCase{"ShiftTab", "\x1b[Z"}, KeyCase{"Keypad5", "\x1b[E"},
                      KeyCase{"Keypad5LinuxConsole", "\x1b[G"}, KeyCase{"KeypadEnter", "\x1bOM"},
                      KeyCase{"UnnamedTilde", "\x1b[25~"}, KeyCase{"UnnamedLetter", "\x1b[1;5u"},
                      KeyCase{"UnnamedSs3", "\x1bOz"}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// Reports and paste marks between the keys change nothing.
const std::string kSilent =
    "\x1b[200~\x1b[201~\x1b[?1;2c\x1b[>0;95;0c\x1b[5;10R\x1b[0n\x1b[8;25;80t\x1b[I\x1b[O"
    "\x1b[<0;3;4M\x1b[?1;2$y";

TEST(SilentSequences, AreNoKeysInScriptedMode) {
  const Outcome plain = RunScripted(kPlainStart + "9\n");
  const Outcome run = RunScripted(kSilent + "x" + kSilent + "n" + kSilent + "n" + kSilent + "9" +
                                  kSilent + "\n" + kSilent);
  EXPECT_EQ(run.status, plain.status);
  EXPECT_EQ(run.out, plain.out);
  EXPECT_EQ(run.err, plain.err);
}

TEST(KeysOnATerminal, EachCountsOnceAndReportsNotAtAll) {
  VtermHarness terminal;
  ASSERT_TRUE(terminal.Spawn({TALVORX2_PROGRAM}));
  const auto answer = [&](const std::string& shown, const std::string& keys) {
    ASSERT_TRUE(terminal.WaitForText(shown)) << "waiting for " << shown << "\n"
                                             << terminal.ScreenText();
    terminal.WaitQuiet(30);
    terminal.Send(keys);
  };
  answer("Hit any key to continue ...", kSilent + "\x1b[24~");        // F12
  answer("HARDCOPY FOR THIS SESSION", "\x1b[Z");                      // Shift+Tab: no
  answer("*INSTRUCTIONS IN THE USE OF THIS SYSTEM*?", "\x1b[23;2~");  // Shift+F11: no
  // In a typed line a key without a character does nothing; keypad Enter ends the line.
  answer("*YOUR GROUP NUMBER*--> ?", "\x1b[24;2~" + kSilent + "9\x1b[25~\x1bOM");
  ASSERT_TRUE(terminal.WaitForText("What is your ORGANISM NAME file?")) << terminal.ScreenText();
  EXPECT_NE(terminal.ScreenText().find("*YOUR GROUP NUMBER*--> ? 9\n"), std::string::npos)
      << terminal.ScreenText();
}

}  // namespace
}  // namespace talvorx
