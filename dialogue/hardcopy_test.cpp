/*
 * Drives the printer dialogue and the print echo against a screen, keyboard and printer held in
 * memory, and compares whole transcripts and print jobs. Keys are queued first, because Ask reads
 * them while it runs; console output then follows, and SubmitEcho or Finish turns it into jobs
 * that the fake printer keeps. The paths through the dialogue are a table run by one parameterized
 * test, while echo, failure and context have tests of their own. Where the echo must be exact, the
 * expected job is cut out of the screen's own text, so paper and screen are held to the same
 * characters.
 */
#include "dialogue/hardcopy.h"

#include <gtest/gtest.h>

#include <deque>
#include <sstream>
#include <vector>

#include "run/run_end.h"
#include "tests/memory_keyboard.h"

namespace talvorx {
namespace {

const std::string kCtrlPrtSc = SpecialKey(key_code::kCtrlPrtSc);
// The question starts without a line end, while the echo request and the second question bring one
// of their own. That is why an empty line stands before them in the expected transcripts.
const char kQuestion[] = "*DO YOU WANT HARDCOPY FOR THIS SESSION*?\n";
const char kEchoRequest[] = "\n*SIMULTANEOUSLY DEPRESS Ctrl + PrtSc KEYS*\n";
const char kStillWant[] = "\nStill want hardcopy for this session?\n";

// The plain transcript with "<BEEP>" where the bell sounded.
class BellTranscript : public Transcript {
 public:
  // Notes only the position, so text() stays free of marks and can be compared with the echo.
  void Bell() override { bells_.push_back(text().size()); }
  std::string Marked() const {
    std::string marked = text();
    // Goes from the last bell to the first, since an insertion shifts everything behind it. With
    // bells at 5 and 12, marking 12 first leaves 5 right; the other order would put the second
    // mark six characters too early.
    for (auto at = bells_.rbegin(); at != bells_.rend(); ++at) marked.insert(*at, "<BEEP>");
    return marked;
  }

 private:
  // Length of the text at each bell, in the order the bells sounded.
  std::vector<size_t> bells_;
};

// Reports the given states one test after the other, the last one for good, and keeps the jobs.
class FakePrinter : public Printer {
 public:
  // The list must not be empty. With NotOn, OutOfPaper, Ready the first three tests report these
  // in turn, and a fourth reports Ready again because the last state is not removed.
  PrinterState TestState() override {
    ++tests;
    const PrinterState state = states.front();
    if (states.size() > 1) states.pop_front();
    return state;
  }
  // Refuses while failure holds a text: the caller gets that text through error and no job is
  // kept. Clearing failure makes the next job succeed, and error is left untouched then.
  bool Print(std::string_view text, std::string* error) override {
    if (!failure.empty()) {
      ++failed_jobs;
      *error = failure;
      return false;
    }
    jobs.emplace_back(text);
    return true;
  }

  std::deque<PrinterState> states{PrinterState::kReady};
  int tests = 0;
  std::string failure;
  int failed_jobs = 0;
  std::vector<std::string> jobs;
};

// The order of the members matters. The console is built on screen and keys, and the hardcopy
// keeps references to console and printer, so it is declared last and destroyed first, while all
// it refers to still exists. Its callback holds this, so a Session has to stay where it was made.
struct Session {
  BellTranscript screen;
  MemoryKeyboard keys;
  Console console{screen, keys};
  FakePrinter printer;
  // What the hardcopy said at once, and the line of the end of the run.
  std::vector<std::string> said;
  // Grows with each Finish, so a second call that reported something again would show here.
  std::string errors;
  Hardcopy hardcopy{console, printer, [this](std::string_view text) { said.emplace_back(text); }};

  void Finish() { errors += hardcopy.Finish(); }

  // Answers yes to a ready printer and presses the print-echo key.
  void SwitchEchoOn() {
    keys.Press("y");
    keys.Press(kCtrlPrtSc);
    hardcopy.Ask();
  }
};

// One path through the dialogue. Each element of keys is one key press, so special keys can stand
// among plain ones; tests is the number of printer tests expected. The name becomes part of the
// test's name and must be unique and without blanks or punctuation.
struct DialogueCase {
  const char* name;
  std::deque<PrinterState> states;
  std::vector<std::string> keys;
  std::string transcript;
  int tests;
  bool echo_on;
};

// Found by GoogleTest through the argument's type; a failing case is then printed by its name
// instead of its bytes.
void PrintTo(const DialogueCase& c, std::ostream* os) { *os << c.name; }

class HardcopyDialogueTest : public testing::TestWithParam<DialogueCase> {};

// Checks the keys read as well as the text shown. The extra key at the end must be the only one
// left: none left means the dialogue read too far, two left means it stopped a key early.
TEST_P(HardcopyDialogueTest, ShowsTheWholeDialogue) {
  const DialogueCase& c = GetParam();
  Session s;
  s.printer.states = c.states;
  for (const std::string& key : c.keys) s.keys.Press(key);
  s.keys.Type("z");  // must stay unread
  s.hardcopy.Ask();
  EXPECT_EQ(s.screen.Marked(), c.transcript);
  EXPECT_EQ(s.printer.tests, c.tests);
  EXPECT_EQ(s.hardcopy.echo_on(), c.echo_on);
  EXPECT_EQ(s.keys.keys_left(), 1u);
}

using PS = PrinterState;
// A std::string, so that + can join it with the literals that follow; two character arrays cannot
// be added.
const std::string Q = kQuestion;

// A no at the first question leaves the printer untested, hence 0 tests. In NotOnRetriedUntilReady
// the six keys are yes, yes to the retry, any key, yes to the retry, any key and the echo key, and
// the three states are used up by three tests. In the last case seven wrong keys come before the
// right one, so the request is shown eight times.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, HardcopyDialogueTest,
    testing::Values(
        DialogueCase{"NoPrintsNothingMore", {PS::kReady}, {"n"}, Q, 0, false},
        DialogueCase{"EnterMeansNo", {PS::kReady}, {"\r"}, Q, 0, false},
        DialogueCase{"NoAdapter",
                     {PS::kNoAdapter},
                     {"Y"},
                     Q + "No printer adapter present!\n<BEEP>",
                     1,
                     false},
        DialogueCase{"Ready", {PS::kReady}, {"y", kCtrlPrtSc}, Q + kEchoRequest, 1, true},
        DialogueCase{"BusyThenNo",
                     {PS::kBusy},
                     {"y", "n"},
                     Q + "Printer not ready!\n<BEEP>" + kStillWant,
                     1,
                     false},
        DialogueCase{"OutOfPaperThenNo",
                     {PS::kOutOfPaper},
                     {"y", "n"},
                     Q + "Printer Out of Paper!\n<BEEP>" + kStillWant,
                     1,
                     false},
        DialogueCase{"NotOnThenNo",
                     {PS::kNotOn},
                     {"y", "N"},
                     Q + "Printer not on!\n<BEEP>" + kStillWant,
                     1,
                     false},
        DialogueCase{"NotOnRetriedUntilReady",
                     {PS::kNotOn, PS::kOutOfPaper, PS::kReady},
                     {"y", "y", SpecialKey(key_code::kF1), "Y", "x", kCtrlPrtSc},
                     Q + "Printer not on!\n<BEEP>" + kStillWant + "Hit any key when ready\n" +
                         "Printer Out of Paper!\n<BEEP>" + kStillWant + "Hit any key when ready\n" +
                         kEchoRequest,
                     3,
                     true},
        DialogueCase{"RetryRunsTheAdapterTestAgain",
                     {PS::kBusy, PS::kNoAdapter},
                     {"y", "y", "\r"},
                     Q + "Printer not ready!\n<BEEP>" + kStillWant +
                         "Hit any key when ready\nNo printer adapter present!\n<BEEP>",
                     2,
                     false},
        DialogueCase{"EchoRequestRepeatedUntilCtrlPrtSc",
                     {PS::kReady},
                     {"y", "\r", "a", "P", std::string(1, '\x10'), SpecialKey(key_code::kF1),
                      SpecialKey(key_code::kUp), SpecialKey(115), kCtrlPrtSc},
                     Q + kEchoRequest + kEchoRequest + kEchoRequest + kEchoRequest + kEchoRequest +
                         kEchoRequest + kEchoRequest + kEchoRequest,
                     1,
                     true}),
    [](const testing::TestParamInfo<DialogueCase>& info) { return info.param.name; });

// The y says yes and the Enter is a wrong key at the echo request, so the request comes again and
// finds no more input. Ask then leaves by RunEnd, with the echo still off.
TEST(HardcopyTest, EndOfInputAtTheEchoRequestEndsTheRun) {
  Session s;
  s.keys.Type("y\r");
  EXPECT_THROW(s.hardcopy.Ask(), RunEnd);
  EXPECT_FALSE(s.hardcopy.echo_on());
}

// TITLE and the dialogue come before the key and must not reach the paper. The cursor move and the
// screen clearing are there to show that the echo follows the transcript through them too.
TEST(HardcopyTest, EchoCopiesExactlyWhatIsShownAfterTheKey) {
  Session s;
  s.console.Print("TITLE");
  s.console.EndLine();
  s.SwitchEchoOn();
  // Taken after Ask returns, so it marks the first character that belongs to the echo.
  const size_t echo_start = s.screen.text().size();

  s.console.Print("SPECIES LIST");
  s.console.TabTo(40);
  s.console.Print("0.999");
  s.console.EndLine();
  s.console.MoveTo(25, 1);
  s.console.Print("bottom row");
  s.console.ClearScreen();
  s.console.Print("after the clear");
  s.console.EndLine();
  s.hardcopy.SubmitEcho();
  ASSERT_EQ(s.printer.jobs.size(), 1u);
  EXPECT_EQ(s.printer.jobs[0], s.screen.text().substr(echo_start));
  EXPECT_TRUE(s.printer.jobs[0].starts_with("SPECIES LIST"));

  // The next isolate: a further yes and key change nothing; the echo goes on in one copy.
  const size_t second_start = s.screen.text().size();
  // The echo is already on, so this second dialogue is itself printed. That is why second_start is
  // taken before it.
  s.SwitchEchoOn();
  s.console.Print("second isolate");
  s.console.EndLine();
  s.hardcopy.SubmitEcho();
  ASSERT_EQ(s.printer.jobs.size(), 2u);
  EXPECT_EQ(s.printer.jobs[1], s.screen.text().substr(second_start));

  // Nothing new: no job; the end of the run prints the rest.
  s.hardcopy.SubmitEcho();
  EXPECT_EQ(s.printer.jobs.size(), 2u);
  const size_t last_start = s.screen.text().size();
  s.console.Print("closing stamp");
  s.console.EndLine();
  s.Finish();
  ASSERT_EQ(s.printer.jobs.size(), 3u);
  EXPECT_EQ(s.printer.jobs[2], "closing stamp\n");
  EXPECT_EQ(s.printer.jobs[0] + s.printer.jobs[1] + s.printer.jobs[2],
            s.screen.text().substr(echo_start));
  // The last text starts exactly where the first two jobs end, so nothing was lost or printed
  // twice between them.
  EXPECT_EQ(last_start, echo_start + s.printer.jobs[0].size() + s.printer.jobs[1].size());
  EXPECT_EQ(s.errors, "");
}

// SubmitEcho sends an open line as it stands, and the next job carries on from there with its
// leading blank. Only Finish adds the line end, here after the blank that follows the last prompt.
TEST(HardcopyTest, TheEndOfTheRunEndsTheLastLine) {
  Session s;
  s.SwitchEchoOn();
  s.console.Print("*ANOTHER ISOLATE IDENTIFICATION*?");
  s.hardcopy.SubmitEcho();  // within the run the line stays open
  s.console.Print(" ");
  s.console.Print("*YOUR GROUP NUMBER*--> ? ");
  s.Finish();
  EXPECT_EQ(s.printer.jobs, (std::vector<std::string>{"*ANOTHER ISOLATE IDENTIFICATION*?",
                                                      " *YOUR GROUP NUMBER*--> ? \n"}));
  s.Finish();  // nothing new: no job of its own for the line end
  EXPECT_EQ(s.printer.jobs.size(), 2u);
}

// The answers take two ways to an echo that stays off: a no at the first question, and a yes
// followed by a no once the printer is found busy. The busy state has no effect on the first.
TEST(HardcopyTest, NoEchoWithoutTheKeyMeansNoJobs) {
  for (const char* answer : {"n", "yn"}) {
    Session s;
    s.printer.states = {PrinterState::kBusy};
    s.keys.Type(answer);
    s.hardcopy.Ask();
    s.console.Print("report");
    s.console.EndLine();
    s.hardcopy.SubmitEcho();
    s.Finish();
    EXPECT_TRUE(s.printer.jobs.empty()) << answer;
    EXPECT_EQ(s.printer.failed_jobs, 0) << answer;
    EXPECT_EQ(s.errors, "") << answer;
  }
}

// The first failure is said at once through the callback, and the job's text is kept. Finish tries
// again with that text and the new line, which makes the second failed job, and returns the
// closing message instead of using the callback. The 17 bytes are 13 for "first report" and 4 for
// "end", line ends included.
TEST(HardcopyTest, FailedJobIsSaidAtOnceAndOnceMoreAtTheEnd) {
  Session s;
  s.SwitchEchoOn();
  const std::string before = s.screen.text();
  s.printer.failure = "printer Lab refused the job (not accepting jobs)";
  s.console.Print("first report");
  s.console.EndLine();
  s.hardcopy.SubmitEcho();
  EXPECT_EQ(s.printer.failed_jobs, 1);
  EXPECT_EQ(s.said, std::vector<std::string>{
                        "Printer: job not printed (printer Lab refused the job (not accepting "
                        "jobs))"});
  EXPECT_EQ(s.screen.text(), before + "first report\n");  // not in the transcript
  EXPECT_EQ(s.errors, "");                                // the session goes on
  s.console.Print("end");
  s.console.EndLine();
  s.Finish();
  EXPECT_EQ(s.printer.failed_jobs, 2);
  EXPECT_EQ(s.said.size(), 1u);  // the end of the run says it on standard error only
  EXPECT_EQ(s.errors,
            "hardcopy failed: printer Lab refused the job (not accepting jobs); 17 bytes of the "
            "transcript were not printed");
}

// The printer recovers before the second job, so that job holds both texts in the order they were
// shown. As nothing is left unprinted, Finish returns no message although a job failed earlier.
TEST(HardcopyTest, TextOfAFailedJobGoesWithTheNextOne) {
  Session s;
  s.SwitchEchoOn();
  s.printer.failure = "no print scheduler answers";
  s.console.Print("one");
  s.console.EndLine();
  s.hardcopy.SubmitEcho();
  s.printer.failure.clear();
  s.console.Print("two");
  s.console.EndLine();
  s.Finish();
  EXPECT_EQ(s.printer.jobs, std::vector<std::string>{"one\ntwo\n"});
  EXPECT_EQ(s.errors, "");
}

// The first call must leave the key unread, because the same n answers the question in the second
// call.
TEST(HardcopyTest, AskHardcopyAsksThroughTheContext) {
  Session s;
  SessionContext context(s.console, Edition::kTalvorx2);
  s.keys.Type("n");
  AskHardcopy(context);  // no hardcopy in this context: nothing happens
  EXPECT_EQ(s.screen.text(), "");
  context.hardcopy = &s.hardcopy;
  AskHardcopy(context);
  EXPECT_EQ(s.screen.text(), kQuestion);
}

}  // namespace
}  // namespace talvorx
