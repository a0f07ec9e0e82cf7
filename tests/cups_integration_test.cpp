// The CUPS printer and the print echo against a real scheduler of the test's own (see
// tests/cups/private_scheduler.h), with a fake printer backend that writes to a file.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "console/console.h"
#include "console/transcript.h"
#include "dialogue/hardcopy.h"
#include "platform/cups_printer.h"
#include "tests/cups/private_scheduler.h"
#include "tests/cups/running_program.h"
#include "tests/memory_keyboard.h"
#include "tests/test_folder.h"
#include "tests/vterm_harness.h"

namespace talvorx {
namespace {

using testing_cups::PrivateScheduler;
using testing_cups::RunningProgram;

constexpr std::string_view kEchoRequestLine = "*SIMULTANEOUSLY DEPRESS Ctrl + PrtSc KEYS*\n";
// Ctrl+P, which the terminal sends for the print-echo key.
constexpr char kPrintEchoByte = '\x10';

// What the print echo has to print of a program's transcript: all behind the last echo request.
std::string BehindEchoRequest(const std::string& transcript) {
  const size_t at = transcript.rfind(kEchoRequestLine);
  if (at == std::string::npos) return "";
  return transcript.substr(at + kEchoRequestLine.size());
}

// Asks until the printer is in the wanted state (up to 10 s); returns the last state seen.
PrinterState WaitForState(CupsPrinter& printer, PrinterState want) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  PrinterState state = printer.TestState();
  while (state != want && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    state = printer.TestState();
  }
  return state;
}

class CupsSchedulerTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!testing_cups::CupsdInstalled()) GTEST_SKIP() << "cupsd is not installed";
    scheduler_ = std::make_unique<PrivateScheduler>();
    ASSERT_TRUE(scheduler_->ready()) << "the private cupsd did not start in " << scheduler_->root();
  }

  PrivateScheduler& scheduler() { return *scheduler_; }

  std::unique_ptr<PrivateScheduler> scheduler_;
  CupsPrinter printer_;
};

TEST(CupsPrinterTest, NoSchedulerMeansNoAdapter) {
  testing_cups::UseScheduler("/nonexistent/talvorx/cups.sock", "/nonexistent/talvorx");
  CupsPrinter printer;
  EXPECT_EQ(printer.TestState(), PrinterState::kNoAdapter);
  std::string error;
  EXPECT_FALSE(printer.Print("text\n", &error));
  EXPECT_EQ(error, "no print scheduler answers at /nonexistent/talvorx/cups.sock");
}

// Without the print library a yes to the hardcopy question finds no printer adapter.
TEST(CupsPrinterTest, MissingLibraryMeansNoAdapter) {
  CupsPrinter printer(2000, "libcups-not-installed.so.2");
  Transcript screen;
  MemoryKeyboard keys;
  Console console(screen, keys);
  Hardcopy hardcopy(console, printer);
  keys.Press("y");
  hardcopy.Ask();
  EXPECT_EQ(screen.text(),
            "*DO YOU WANT HARDCOPY FOR THIS SESSION*?\nNo printer adapter present!\n");
  EXPECT_FALSE(hardcopy.echo_on());
  std::string error;
  EXPECT_FALSE(printer.Print("text\n", &error));
  EXPECT_EQ(error, "the print library libcups-not-installed.so.2 cannot be loaded");
}

// The programs load the print library only when a hardcopy is asked for: a start maps none of it.
TEST(CupsPrinterTest, ProgramsDoNotLinkThePrintLibrary) {
  for (const char* program : {TALVORX2_PROGRAM, TALVORX_PROGRAM}) {
    const std::string command = std::string("readelf -d '") + program + "'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string listing;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) listing.append(buffer, n);
    ASSERT_EQ(pclose(pipe), 0) << command;
    EXPECT_NE(listing.find("(NEEDED)"), std::string::npos) << listing;
    EXPECT_EQ(listing.find("libcups"), std::string::npos) << listing;
  }
}

TEST(CupsPrinterTest, SchedulerThatNeverAnswersMeansNoAdapter) {
  // A socket that takes connections and never answers: the test must come back, not hang.
  char folder[] = "/tmp/talvorx-silent.XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string path = std::string(folder) + "/cups.sock";
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  ASSERT_EQ(listen(listener, 8), 0);
  testing_cups::UseScheduler(path, folder);

  CupsPrinter printer(100);
  EXPECT_EQ(printer.TestState(), PrinterState::kNoAdapter);
  std::string error;
  EXPECT_FALSE(printer.Print("text\n", &error));
  EXPECT_EQ(error, "no print scheduler answers at " + path);
  close(listener);
  std::filesystem::remove_all(folder);
}

TEST_F(CupsSchedulerTest, NoDefaultQueueMeansNoAdapter) {
  EXPECT_EQ(printer_.TestState(), PrinterState::kNoAdapter);
  std::string error;
  EXPECT_FALSE(printer_.Print("text\n", &error));
  EXPECT_TRUE(error.starts_with("no default printer")) << error;

  // A queue that is not the default does not count.
  ASSERT_TRUE(scheduler().Command(
      {"lpadmin", "-p", "Other", "-E", "-v", "fake:" + scheduler().output_path()}));
  EXPECT_EQ(printer_.TestState(), PrinterState::kNoAdapter);
  // PRINTER names the default when set.
  setenv("PRINTER", "Other", 1);
  EXPECT_EQ(printer_.TestState(), PrinterState::kReady);
  unsetenv("PRINTER");
}

TEST_F(CupsSchedulerTest, IdleDefaultQueueIsReadyAndPrintsTheTextUnchanged) {
  ASSERT_TRUE(scheduler().AddDefaultPrinter());
  EXPECT_EQ(printer_.TestState(), PrinterState::kReady);
  const std::string text = "IDENTIFICATION  0.999\n\xE2\x95\x90 line two\n\f";
  std::string error;
  ASSERT_TRUE(printer_.Print(text, &error)) << error;
  EXPECT_EQ(scheduler().WaitForPrinted(text), text);
}

TEST_F(CupsSchedulerTest, QueueHoldingAJobIsBusy) {
  ASSERT_TRUE(scheduler().AddDefaultPrinter());
  scheduler().SetPrinterMode("busy");
  std::string error;
  ASSERT_TRUE(printer_.Print("held job\n", &error)) << error;
  EXPECT_EQ(WaitForState(printer_, PrinterState::kBusy), PrinterState::kBusy);
  scheduler().Release();
  EXPECT_EQ(scheduler().WaitForPrinted("held job\n"), "held job\n");
  EXPECT_EQ(WaitForState(printer_, PrinterState::kReady), PrinterState::kReady);
}

TEST_F(CupsSchedulerTest, MediaEmptyIsOutOfPaperUntilTheQueueGoesOn) {
  ASSERT_TRUE(scheduler().AddDefaultPrinter());
  scheduler().SetPrinterMode("media-empty");
  std::string error;
  ASSERT_TRUE(printer_.Print("kept job\n", &error)) << error;
  EXPECT_EQ(WaitForState(printer_, PrinterState::kOutOfPaper), PrinterState::kOutOfPaper);
  EXPECT_EQ(printer_.ReadQueueFacts().state, QueueState::kStopped);
  // Paper refilled: the queue goes on, prints the kept job and clears the reason.
  scheduler().Release();
  ASSERT_TRUE(scheduler().Command({"cupsenable", "Lab"}));
  EXPECT_EQ(scheduler().WaitForPrinted("kept job\n"), "kept job\n");
  EXPECT_EQ(WaitForState(printer_, PrinterState::kReady), PrinterState::kReady);
}

TEST_F(CupsSchedulerTest, OfflinePrinterIsNotOn) {
  ASSERT_TRUE(scheduler().AddDefaultPrinter());
  scheduler().SetPrinterMode("offline");
  std::string error;
  ASSERT_TRUE(printer_.Print("waiting job\n", &error)) << error;
  EXPECT_EQ(WaitForState(printer_, PrinterState::kNotOn), PrinterState::kNotOn);
  scheduler().Release();
  EXPECT_EQ(scheduler().WaitForPrinted("waiting job\n"), "waiting job\n");
  EXPECT_EQ(WaitForState(printer_, PrinterState::kReady), PrinterState::kReady);
}

TEST_F(CupsSchedulerTest, StoppedOrRejectingQueueIsNotOn) {
  ASSERT_TRUE(scheduler().AddDefaultPrinter());
  ASSERT_TRUE(scheduler().Command({"cupsdisable", "Lab"}));
  EXPECT_EQ(printer_.TestState(), PrinterState::kNotOn);
  ASSERT_TRUE(scheduler().Command({"cupsenable", "Lab"}));
  EXPECT_EQ(printer_.TestState(), PrinterState::kReady);

  ASSERT_TRUE(scheduler().Command({"cupsreject", "Lab"}));
  EXPECT_EQ(printer_.TestState(), PrinterState::kNotOn);
  std::string error;
  EXPECT_FALSE(printer_.Print("refused\n", &error));
  EXPECT_TRUE(error.starts_with("printer Lab refused the job")) << error;
  ASSERT_TRUE(scheduler().Command({"cupsaccept", "Lab"}));
  EXPECT_EQ(printer_.TestState(), PrinterState::kReady);
}

TEST_F(CupsSchedulerTest, EchoReachesThePrinterByteForByteOverSeveralJobs) {
  ASSERT_TRUE(scheduler().AddDefaultPrinter());
  Transcript screen;
  MemoryKeyboard keys;
  Console console(screen, keys);
  Hardcopy hardcopy(console, printer_);
  console.Print("before the echo");
  console.EndLine();
  keys.Press("y");
  keys.Press(SpecialKey(key_code::kCtrlPrtSc));
  hardcopy.Ask();
  const size_t echo_start = screen.text().size();

  for (int line = 1; line <= 200; ++line) {  // more than one write of the job's data
    console.Print("species " + std::to_string(line) + " \xE2\x94\x80");
    console.TabTo(40);
    console.Print(".123");
    console.EndLine();
  }
  hardcopy.SubmitEcho();
  keys.Press("y");
  keys.Press(SpecialKey(key_code::kCtrlPrtSc));
  hardcopy.Ask();
  console.Print("second isolate");
  console.EndLine();
  hardcopy.SubmitEcho();
  console.Print("closing stamp");
  console.EndLine();
  hardcopy.Finish();

  const std::string echoed = screen.text().substr(echo_start);
  ASSERT_GT(echoed.size(), 8192u);
  EXPECT_EQ(scheduler().WaitForPrinted(echoed), echoed);
}

TEST_F(CupsSchedulerTest, ProgramPrintsItsTranscriptFromTheEchoKeyToTheEnd) {
  ASSERT_TRUE(scheduler().AddDefaultPrinter());
  RunningProgram program(TALVORX2_PROGRAM);
  ASSERT_TRUE(program.started());
  // A key for the notice, yes to hardcopy, a letter that asks for the echo key again, the echo
  // key, no instructions; the run then goes to its end, at the latest by the end of input.
  program.Type(std::string("xya") + kPrintEchoByte + "n");
  program.CloseKeys();
  const int status = program.Wait();
  EXPECT_TRUE(WIFEXITED(status)) << "wait status " << status;

  const std::string echoed = BehindEchoRequest(program.output());
  ASSERT_NE(echoed, "") << program.output();
  EXPECT_EQ(scheduler().WaitForPrinted(echoed), echoed);
}

TEST_F(CupsSchedulerTest, ProgramEndedBySigtermPrintsItsTranscriptToo) {
  ASSERT_TRUE(scheduler().AddDefaultPrinter());
  RunningProgram program(TALVORX2_PROGRAM);
  ASSERT_TRUE(program.started());
  program.Type(std::string("xy") + kPrintEchoByte);
  ASSERT_TRUE(program.ReadUntil("*INSTRUCTIONS IN THE USE OF THIS SYSTEM*? ")) << program.output();
  program.Signal(SIGTERM);  // while it waits for the answer
  const int status = program.Wait();
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "wait status " << status;

  const std::string echoed = BehindEchoRequest(program.output());
  ASSERT_NE(echoed, "") << program.output();
  EXPECT_EQ(scheduler().WaitForPrinted(echoed), echoed);
}

// A job that could not be printed turns the dialogue's own end (status 0) into status 4; an end
// with a status of its own keeps it. Either way standard error says what was lost.
TEST_F(CupsSchedulerTest, FailedHardcopyEndsAWellEndedRunWithStatus4) {
  ASSERT_TRUE(scheduler().AddDefaultPrinter());
  TestFolder folder;
  const std::string organisms = folder.Write("organisms", "Species 1\r\nSpecies 2\r\n");
  struct Case {
    bool job_refused;
    bool input_ends;  // the keys run out at "IS THIS CORRECT?" instead of a no
    int status;
  };
  for (const Case& run : {Case{false, false, 0}, Case{true, false, 4}, Case{true, true, 1}}) {
    SCOPED_TRACE(testing::Message()
                 << "refused " << run.job_refused << ", input ends " << run.input_ends);
    ASSERT_TRUE(scheduler().Command({"cupsaccept", "Lab"}));
    RunningProgram program(TALVORX2_PROGRAM);
    ASSERT_TRUE(program.started());
    // The notice key, hardcopy with the echo key, no instructions, a database of one's own.
    program.Type(std::string("xy") + kPrintEchoByte + "n9\n" + organisms + "\n");
    ASSERT_TRUE(program.ReadUntil("IS THIS CORRECT?")) << program.output();
    if (run.job_refused) {
      ASSERT_TRUE(scheduler().Command({"cupsreject", "Lab"}));
    }
    if (!run.input_ends) program.Type("n");  // a no ends the run as the dialogue describes
    program.CloseKeys();
    const int status = program.Wait();
    ASSERT_TRUE(WIFEXITED(status)) << "wait status " << status;
    EXPECT_EQ(WEXITSTATUS(status), run.status) << program.errors();
    if (run.job_refused) {
      EXPECT_TRUE(program.errors().starts_with("hardcopy failed: printer Lab")) << program.errors();
    } else {
      EXPECT_EQ(program.errors(), "");
    }
  }
}

// On a terminal a job that fails is said at once on the bottom row, outside the transcript,
// until the next key; the end of the run says it once more, after the terminal is handed back.
TEST_F(CupsSchedulerTest, FailedJobIsSaidOnTheBottomRowUntilTheNextKey) {
  ASSERT_TRUE(scheduler().AddDefaultPrinter());
  TestFolder folder;
  std::string names;
  for (int k = 1; k <= 3; ++k) names += "Species " + std::to_string(k) + "\r\n";
  const std::string organisms = folder.Write("organisms", names);
  const std::string tests = folder.Write("tests", "Gas\r\nUrease\r\n");
  const std::string probabilities = folder.Write("probabilities", "9.5,0.5\r\n0.5,9.5\r\n5,5\r\n");

  VtermHarness terminal;
  ASSERT_TRUE(terminal.Spawn({TALVORX2_PROGRAM}));
  ASSERT_TRUE(terminal.WaitForText("Hit any key to continue ...")) << terminal.ScreenText();
  terminal.Send("xy");
  ASSERT_TRUE(terminal.WaitForText("*SIMULTANEOUSLY DEPRESS Ctrl + PrtSc KEYS*"))
      << terminal.ScreenText();
  terminal.Send(std::string(1, kPrintEchoByte) + "n9\r" + organisms + "\ry" + tests + "\ry" +
                probabilities + "\rnnn1\r+\r-\r ");
  ASSERT_TRUE(terminal.WaitForText("*ANOTHER ISOLATE IDENTIFICATION*?")) << terminal.ScreenText();
  ASSERT_TRUE(scheduler().Command({"cupsreject", "Lab"}));
  terminal.Send("y");
  ASSERT_TRUE(terminal.WaitForText("Printer: job not printed (")) << terminal.ScreenText();
  terminal.WaitQuiet(50);
  EXPECT_TRUE(terminal.Row(25).starts_with("Printer: job not printed (")) << terminal.Row(25);
  // The dialogue goes on above it as ever.
  EXPECT_EQ(terminal.Row(23), "*DO YOU WANT HARDCOPY FOR THIS SESSION*?") << terminal.ScreenText();
  EXPECT_EQ(terminal.Transcript().find("Printer:"),
            terminal.Transcript().size() - terminal.Row(25).size() - 1)
      << "only on the bottom row";

  terminal.Send("n");
  ASSERT_TRUE(terminal.WaitForText("*SAME MICROBIAL GROUP*?")) << terminal.ScreenText();
  terminal.WaitQuiet(50);
  EXPECT_EQ(terminal.Row(25), "");
  terminal.Send("\x03");
  EXPECT_EQ(terminal.WaitExit(10000), 128 + SIGINT);
  const std::string& raw = terminal.Raw();
  const size_t said = raw.find("hardcopy failed: ");
  ASSERT_NE(said, std::string::npos) << raw;
  EXPECT_GT(said, raw.rfind("\x1b[r")) << "written before the terminal was handed back";
}

}  // namespace
}  // namespace talvorx
