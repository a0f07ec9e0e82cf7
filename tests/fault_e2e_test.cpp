// Faults from outside, end to end: signals while the program waits on a terminal, input that
// ends at every kind of wait in scripted mode, and database files that are not what they should
// be. Each run must end in the way that names the fault, never by a crash or a hang.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <termios.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/scripted_run.h"
#include "tests/test_folder.h"
#include "tests/vterm_harness.h"

namespace talvorx {
namespace {

const std::string kProgram = TALVORX2_PROGRAM;

// An own database of 25 species and 2 tests: its species list pauses after species 20.
struct OwnDatabase {
  OwnDatabase() {
    std::string names;
    std::string values;
    for (int k = 1; k <= 25; ++k) {
      names += "Species " + std::to_string(k) + "\r\n";
      values += k % 2 == 0 ? "9.5,0.5\r\n" : "0.5,9.5\r\n";
    }
    organisms = folder.Write("organisms", names);
    tests = folder.Write("tests", "Gas\r\nUrease\r\n");
    probabilities = folder.Write("probabilities", values);
  }

  // Keys of scripted mode from the notice to the list question, answered with list_answer.
  std::string ScriptUpToList(const std::string& list_answer) const {
    return " nn9\n" + organisms + "\ny" + tests + "\ny" + probabilities + "\n" + list_answer;
  }

  TestFolder folder;
  std::string organisms;
  std::string tests;
  std::string probabilities;
};

// ---- Signals on a terminal -------------------------------------------------------------------

enum class WaitPoint { kTypedLine, kListingPause };

struct SignalCase {
  const char* name;
  int signal_number;
  WaitPoint wait_point;
};

void PrintTo(const SignalCase& signal_case, std::ostream* out) { *out << signal_case.name; }

class SignalWhileWaiting : public ::testing::TestWithParam<SignalCase> {};

// Waits until the screen shows the text, then types the keys.
void Answer(VtermHarness& terminal, const std::string& shown, const std::string& keys) {
  ASSERT_TRUE(terminal.WaitForText(shown)) << "waiting for " << shown << "\n"
                                           << terminal.ScreenText();
  terminal.Send(keys);
}

// From the notice to the group menu: no hardcopy, no instructions.
void PassTheStart(VtermHarness& terminal) {
  Answer(terminal, "Hit any key to continue ...", " ");
  Answer(terminal, "HARDCOPY FOR THIS SESSION", "n");
  Answer(terminal, "*INSTRUCTIONS IN THE USE OF THIS SYSTEM*?", "n");
}

// Drives the program on a terminal to the wait point and leaves it waiting there.
void DriveTo(VtermHarness& terminal, const OwnDatabase& database, WaitPoint wait_point) {
  ASSERT_TRUE(terminal.Spawn({kProgram}));
  const auto answer = [&](const std::string& shown, const std::string& keys) {
    Answer(terminal, shown, keys);
  };
  PassTheStart(terminal);
  if (wait_point == WaitPoint::kTypedLine) {
    answer("*YOUR GROUP NUMBER*--> ?", "9");  // typed but not yet sent: the line is open
    ASSERT_TRUE(terminal.WaitForText("*YOUR GROUP NUMBER*--> ? 9"));
    return;
  }
  answer("*YOUR GROUP NUMBER*--> ?", "9\r");
  answer("What is your ORGANISM NAME file?", database.organisms + "\r");
  answer("MICROORGANISM NAMES", "y");
  answer("What is your TEST NAME file?", database.tests + "\r");
  answer("TEST NAMES FOUND", "y");
  answer("What is your PROBABILITY DATA file?", database.probabilities + "\r");
  answer("SPECIES IN DATA BASE*?", "y");
  ASSERT_TRUE(terminal.WaitForText("HIT ANY KEY CONTINUE...")) << terminal.ScreenText();
}

TEST_P(SignalWhileWaiting, EndsByTheSignalWithTheTerminalHandedBack) {
  const SignalCase& signal_case = GetParam();
  OwnDatabase database;
  VtermHarness terminal;
  DriveTo(terminal, database, signal_case.wait_point);
  if (HasFatalFailure()) return;
  terminal.WaitQuiet(50);
  const size_t written_before = terminal.Raw().size();

  kill(terminal.pid(), signal_case.signal_number);
  ASSERT_EQ(terminal.WaitExit(5000), 128 + signal_case.signal_number) << terminal.ScreenText();
  const int status = terminal.RawStatus();
  ASSERT_TRUE(WIFSIGNALED(status)) << "the program must die by the signal, not exit";
  EXPECT_EQ(WTERMSIG(status), signal_case.signal_number);

  const std::string after_signal = terminal.Raw().substr(written_before);
  EXPECT_NE(after_signal.find("\x1b[?25h"), std::string::npos) << "cursor shown again";
  EXPECT_NE(after_signal.find("\x1b[r"), std::string::npos) << "scroll region reset";
  const termios mode = terminal.Mode();
  EXPECT_TRUE(mode.c_lflag & ECHO) << "echo back on";
  EXPECT_TRUE(mode.c_lflag & ICANON) << "line mode back on";
  EXPECT_TRUE(terminal.CursorVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SignalWhileWaiting,
    ::testing::Values(SignalCase{"SIGINT_AtTypedLine", SIGINT, WaitPoint::kTypedLine},
                      SignalCase{"SIGTERM_AtTypedLine", SIGTERM, WaitPoint::kTypedLine},
                      SignalCase{"SIGHUP_AtTypedLine", SIGHUP, WaitPoint::kTypedLine},
                      SignalCase{"SIGINT_AtListingPause", SIGINT, WaitPoint::kListingPause},
                      SignalCase{"SIGTERM_AtListingPause", SIGTERM, WaitPoint::kListingPause},
                      SignalCase{"SIGHUP_AtListingPause", SIGHUP, WaitPoint::kListingPause}),
    [](const ::testing::TestParamInfo<SignalCase>& info) { return info.param.name; });

// ---- End of input at every kind of wait --------------------------------------------------------

struct EndOfInputCase {
  const char* name;
  // What must be the last thing shown before the input ends.
  const char* last_shown;
  // Keys after the list question (or the whole script when from_start is set).
  const char* keys;
  bool from_start;
};

class EndOfInputWhileWaiting : public ::testing::TestWithParam<EndOfInputCase> {};

TEST_P(EndOfInputWhileWaiting, EndsWithStatusOneAtOnce) {
  const EndOfInputCase& input_case = GetParam();
  OwnDatabase database;
  const std::string script =
      input_case.from_start ? input_case.keys : database.ScriptUpToList(input_case.keys);

  const auto start = std::chrono::steady_clock::now();
  const Outcome run = RunScripted(script);
  const auto elapsed = std::chrono::steady_clock::now() - start;

  EXPECT_EQ(run.status, 1) << run.out.substr(run.out.size() > 2000 ? run.out.size() - 2000 : 0);
  EXPECT_LT(elapsed, std::chrono::seconds(5)) << "a hang, not a slow end";
  EXPECT_NE(run.err.find("end of input"), std::string::npos) << run.err;
  const size_t shown = run.out.rfind(input_case.last_shown);
  ASSERT_NE(shown, std::string::npos) << run.out;
  // Nothing but the rest of that line and typed text came after it.
  EXPECT_EQ(run.out.find("\n\n", shown), std::string::npos) << run.out.substr(shown);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, EndOfInputWhileWaiting,
    ::testing::Values(
        EndOfInputCase{"OneKeyQuestion", "HARDCOPY FOR THIS SESSION*?", " ", true},
        EndOfInputCase{"TypedLineEmpty", "*YOUR GROUP NUMBER*--> ? ", " nn", true},
        EndOfInputCase{"TypedLineHalfTyped", "*YOUR GROUP NUMBER*--> ? ", " nn9", true},
        EndOfInputCase{"ListQuestion", "SPECIES IN DATA BASE*?", "", false},
        EndOfInputCase{"ListingPause", "HIT ANY KEY CONTINUE...", "y", false},
        EndOfInputCase{"HorizontalEntry", "Urease  ? ", "nnn1\n+\n", false},
        EndOfInputCase{"VerticalLine", "\nGU\nar\nse\n a\n", "nny1\n+", false},
        EndOfInputCase{"ReportPause", "Hit any key to continue ...", "nnn1\n+\n-\n", false},
        EndOfInputCase{"AnotherIsolate", "*ANOTHER ISOLATE IDENTIFICATION*?", "nnn1\n+\n-\n ",
                       false}),
    [](const ::testing::TestParamInfo<EndOfInputCase>& info) { return info.param.name; });

// ---- Database files that are not what they should be -----------------------------------------

// What a user sees of a run: no control characters of the file reach the screen, no number that
// is not finite is shown.
void ExpectPlainTranscript(const Outcome& run) {
  for (const char c : run.out) {
    const auto byte = static_cast<unsigned char>(c);
    ASSERT_FALSE(byte < 0x20 && c != '\n') << "control byte " << int(byte) << " in the transcript";
  }
  EXPECT_EQ(run.out.find(" nan"), std::string::npos);
  EXPECT_EQ(run.out.find(" inf"), std::string::npos);
  EXPECT_EQ(run.out.find("NAN"), std::string::npos);
  EXPECT_EQ(run.out.find("INF"), std::string::npos);
}

std::string Binary(size_t size) {
  std::string bytes;
  for (size_t k = 0; k < size; ++k) bytes += static_cast<char>((k * 37 + 11) % 256);
  bytes += std::string(8, '\0');
  return bytes;
}

TEST(DatabaseFileFaults, AFolderAsOwnFileOffersAnotherName) {
  OwnDatabase database;
  std::filesystem::create_directory(database.folder.path() / "folder");
  const Outcome run = RunScripted(" nn9\n" + database.folder.File("folder") + "\nn");
  EXPECT_EQ(run.status, 0);
  const size_t asked = run.out.find("What is your ORGANISM NAME file? ");
  ASSERT_NE(asked, std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\n\nWANT TO TRY ANOTHER FILE NAME?\n", asked), std::string::npos)
      << run.out.substr(asked);
  EXPECT_EQ(run.out.find("COULD NOT FIND THAT FILE NAME"), std::string::npos);
  ExpectPlainTranscript(run);
}

TEST(DatabaseFileFaults, AFolderUnderACatalogueNameEndsTheRunNamingIt) {
  TestFolder folder;
  std::filesystem::create_directory(folder.path() / "CLNORG.dat");
  const Outcome run = RunScripted(" nn1\n", {.folder = folder.path().string()});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.out.find("CLNORG.dat"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("CLNORG.dat"), std::string::npos) << run.err;
  ExpectPlainTranscript(run);
}

TEST(DatabaseFileFaults, BinaryNameFilesAreCountedAndShownAsText) {
  OwnDatabase database;
  // Escape sequences, NULs and bytes of every value in the names; the count must not care.
  const std::string organisms =
      database.folder.Write("binary_organisms", "\x1b[2J\x1b]0;title\x07,\r\n" + Binary(600));
  const Outcome run = RunScripted(" nn9\n" + organisms + "\ny" + database.tests + "\ny" +
                                  database.probabilities + "\ny");
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.out.find("\n 3  MICROORGANISM NAMES\n"), std::string::npos) << run.out;
  // The list shows all three names, the first one with its escape bytes made harmless.
  EXPECT_NE(run.out.find("\n 3   "), std::string::npos) << run.out;
  ExpectPlainTranscript(run);
}

TEST(DatabaseFileFaults, BinaryProbabilitiesAreAWrongDataFormat) {
  OwnDatabase database;
  const std::string values = database.folder.Write("binary_values", Binary(600));
  const Outcome run =
      RunScripted(" nn9\n" + database.organisms + "\ny" + database.tests + "\ny" + values + "\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("WRONG DATA FORMAT IN FILE " + values + "\n 0 \n"), std::string::npos)
      << run.out;
  ExpectPlainTranscript(run);
}

TEST(DatabaseFileFaults, AMegabyteLineWithoutLineEndIsOneName) {
  OwnDatabase database;
  const std::string organisms = database.folder.Write("long_line", std::string(1 << 20, 'x'));
  const Outcome run = RunScripted(" nn9\n" + organisms + "\nn");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("\n 1  MICROORGANISM NAMES\n"), std::string::npos) << run.out;
  ExpectPlainTranscript(run);
}

TEST(DatabaseFileFaults, AMegabyteNumberIsShownAsTheLargestValue) {
  OwnDatabase database;
  const std::string values = database.folder.Write("long_number", std::string(1 << 20, '7'));
  const Outcome run =
      RunScripted(" nn9\n" + database.organisms + "\ny" + database.tests + "\ny" + values + "\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("WRONG DATA FORMAT IN FILE " + values + "\n 3.402823E+38 \n"),
            std::string::npos)
      << run.out.substr(run.out.size() > 500 ? run.out.size() - 500 : 0);
  ExpectPlainTranscript(run);
}

TEST(DatabaseFileFaults, AFileThatDisappearsAfterItWasCountedIsLoadedAsCounted) {
  OwnDatabase database;
  VtermHarness terminal;
  ASSERT_TRUE(terminal.Spawn({kProgram}));
  const auto answer = [&](const std::string& shown, const std::string& keys) {
    Answer(terminal, shown, keys);
  };
  PassTheStart(terminal);
  answer("*YOUR GROUP NUMBER*--> ?", "9\r");
  answer("What is your ORGANISM NAME file?", database.organisms + "\r");
  ASSERT_TRUE(terminal.WaitForText("25  MICROORGANISM NAMES")) << terminal.ScreenText();
  // Counted: each file is read once, so its going now changes nothing.
  std::filesystem::remove(database.organisms);
  terminal.Send("y");
  answer("What is your TEST NAME file?", database.tests + "\r");
  answer("TEST NAMES FOUND", "y");
  answer("What is your PROBABILITY DATA file?", database.probabilities + "\r");
  answer("*WOULD YOU LIKE A LIST OF 25 SPECIES IN DATA BASE*?", "n");
  EXPECT_EQ(terminal.Transcript().find("File not found"), std::string::npos)
      << terminal.Transcript();
  kill(terminal.pid(), SIGTERM);
  EXPECT_EQ(terminal.WaitExit(5000), 128 + SIGTERM);
  EXPECT_TRUE(terminal.Mode().c_lflag & ECHO);
}

}  // namespace
}  // namespace talvorx
