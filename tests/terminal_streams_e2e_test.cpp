// The program with its keys at a terminal and its output elsewhere, and its messages on a
// standard error that is or is not the terminal it draws on.
#include <gtest/gtest.h>

#include <string>

#include "tests/scripted_run.h"
#include "tests/test_folder.h"
#include "tests/text_helpers.h"
#include "tests/vterm_harness.h"

namespace talvorx {
namespace {

const std::string kProgram = TALVORX2_PROGRAM;

TEST(TerminalStreamsEndToEnd, RedirectedOutputGetsThePlainTranscriptBesideALiveScreen) {
  VtermHarness terminal;
  terminal.PipeOutput();
  ASSERT_TRUE(terminal.Spawn({kProgram}));
  ASSERT_TRUE(terminal.WaitForText("Hit any key to continue ...")) << terminal.ScreenText();
  EXPECT_TRUE(InRawMode(terminal.Mode()));
  terminal.Send("xnn");
  ASSERT_TRUE(terminal.WaitForText("*YOUR GROUP NUMBER*--> ?")) << terminal.ScreenText();
  // What is typed shows at once on the screen; the record gets the line when it is finished.
  terminal.Send("8");
  ASSERT_TRUE(terminal.WaitForText("*YOUR GROUP NUMBER*--> ? 8")) << terminal.ScreenText();
  terminal.WaitQuiet(50);
  EXPECT_EQ(terminal.PipedOutput().find("? 8"), std::string::npos);
  terminal.Send("\r");
  ASSERT_TRUE(terminal.WaitForText("Clinical")) << terminal.ScreenText();
  terminal.WaitQuiet(50);
  terminal.Send("\x03");
  EXPECT_EQ(terminal.WaitExit(), 128 + SIGINT);
  EXPECT_FALSE(InRawMode(terminal.Mode()));

  // The record is the transcript of scripted mode, typed lines included, and no byte of the
  // screen's own.
  const Outcome scripted = RunScripted("xnn8\n");
  EXPECT_EQ(terminal.PipedOutput(), scripted.out);
  EXPECT_EQ(terminal.PipedOutput().find('\x1b'), std::string::npos);
  EXPECT_EQ(terminal.Raw().find("*YOUR GROUP NUMBER*"),
            terminal.Raw().rfind("*YOUR GROUP NUMBER*"));
}

// Keys at a terminal that is not the program's own (no /dev/tty) and output elsewhere: there is
// no screen to draw, so the keys are read as typed lines, which the terminal echoes, and the
// record on standard output is the one of scripted mode.
TEST(TerminalStreamsEndToEnd, KeysFromATerminalWithoutAScreenAreReadAsEchoedLines) {
  VtermHarness terminal;
  terminal.PipeOutput();
  terminal.WithoutControllingTerminal();
  ASSERT_TRUE(terminal.Spawn({kProgram}));
  ASSERT_TRUE(terminal.WaitUntil([&] {
    return terminal.PipedOutput().find("Hit any key to continue ...") != std::string::npos;
  })) << terminal.PipedOutput();
  terminal.Send("xnn8\r");
  ASSERT_TRUE(terminal.WaitForText("xnn8")) << terminal.ScreenText();
  EXPECT_FALSE(InRawMode(terminal.Mode()));
  terminal.Send("\x04");  // the end of the input, at the start of a line
  EXPECT_EQ(terminal.WaitExit(), 1);
  EXPECT_FALSE(InRawMode(terminal.Mode()));
  EXPECT_EQ(terminal.Raw().find('\x1b'), std::string::npos) << terminal.Raw();
  EXPECT_EQ(terminal.PipedOutput(), RunScripted("xnn8\n").out);
}

TEST(TerminalStreamsEndToEnd, ACrashWithRedirectedOutputHandsBackTheTerminal) {
  VtermHarness terminal;
  terminal.PipeOutput();
  ASSERT_TRUE(terminal.Spawn({kProgram}));
  ASSERT_TRUE(terminal.WaitForText("Hit any key to continue ...")) << terminal.ScreenText();
  terminal.WaitQuiet(50);
  kill(terminal.pid(), SIGSEGV);
  EXPECT_EQ(terminal.WaitExit(), 128 + SIGSEGV);
  EXPECT_FALSE(InRawMode(terminal.Mode()));
  EXPECT_TRUE(terminal.CursorVisible());
  EXPECT_NE(terminal.Raw().rfind("\x1b(B\x1b[?25h\x1b"
                                 "7\x1b[r\x1b"
                                 "8"),
            std::string::npos);
  EXPECT_EQ(terminal.PipedOutput().find('\x1b'), std::string::npos);
}

TEST(TerminalStreamsEndToEnd, RedirectedOutputStillNeedsATerminalLargeEnough) {
  VtermHarness terminal(23, 80);
  terminal.PipeOutput();
  ASSERT_TRUE(terminal.Spawn({kProgram}));
  EXPECT_EQ(terminal.WaitExit(), 1);
  EXPECT_NE(terminal.Raw().find("it needs at least 80 columns and 24 rows"), std::string::npos)
      << terminal.Raw();
  EXPECT_EQ(terminal.PipedOutput(), "");
}

TEST(TerminalStreamsEndToEnd, AFileFailureIsShownOnceOnTheTerminal) {
  TestFolder folder;
  folder.Write("YEAORG.dat", "Yeast\r\n");
  folder.Write("YEADAT.dat", "5\r\n");
  VtermHarness terminal;
  terminal.SetFolder(folder.path().string());
  ASSERT_TRUE(terminal.Spawn({kProgram}));
  ASSERT_TRUE(terminal.WaitForText("Hit any key to continue ...")) << terminal.ScreenText();
  terminal.Send("xnn8\r1\r");
  EXPECT_EQ(terminal.WaitExit(), 2) << terminal.ScreenText();
  EXPECT_EQ(Occurrences(terminal.Transcript(), "File not found: YEATES.dat"), 1u)
      << terminal.Transcript();

  // Standard error elsewhere still receives it, on a terminal and in scripted mode.
  VtermHarness errors_elsewhere;
  errors_elsewhere.SetFolder(folder.path().string());
  errors_elsewhere.PipeErrors();
  ASSERT_TRUE(errors_elsewhere.Spawn({kProgram}));
  ASSERT_TRUE(errors_elsewhere.WaitForText("Hit any key to continue ..."))
      << errors_elsewhere.ScreenText();
  errors_elsewhere.Send("xnn8\r1\r");
  EXPECT_EQ(errors_elsewhere.WaitExit(), 2) << errors_elsewhere.ScreenText();
  EXPECT_EQ(Occurrences(errors_elsewhere.Transcript(), "File not found: YEATES.dat"), 1u)
      << errors_elsewhere.Transcript();
  EXPECT_EQ(Occurrences(errors_elsewhere.PipedErrors(), "File not found: YEATES.dat"), 1u)
      << errors_elsewhere.PipedErrors();

  ScriptedOptions options;
  options.folder = folder.path().string();
  const Outcome scripted = RunScripted("xnn8\n1\n", options);
  EXPECT_EQ(scripted.status, 2);
  EXPECT_EQ(Occurrences(scripted.err, "File not found: YEATES.dat"), 1u) << scripted.err;
}

}  // namespace
}  // namespace talvorx
