// The program in scripted mode: keys from a pipe, the plain transcript on standard output, and
// the end of input as a short message with exit status 1.
#include <gtest/gtest.h>

#include <string>

#include "dialogue/notice_text.h"
#include "tests/scripted_run.h"
#include "tests/text_helpers.h"

namespace talvorx {
namespace {

std::string Blanks(size_t count) { return std::string(count, ' '); }

// The transcript of the notice screen, from the top of the screen to its key prompt.
std::string NoticeTranscript() {
  std::string text = Blanks(19) + Repeat("\u2550", 15) + " V T Q " + Repeat("\u2550", 15) + "\n";
  text += "\n";
  text += Blanks(27) + std::string(kDistributionTerms) + "\n";
  text += Blanks(6) + "\u2553" + Repeat("\u2500", 62) + "\u2556\n";
  for (const std::string_view line : kNoticeText) {
    text += Blanks(6) + "\u2551" + std::string(line) + Blanks(62 - line.size()) + "\u2551\n";
  }
  text += Blanks(6) + "\u2559" + Repeat("\u2500", 62) + "\u255C\n";
  text += "\n";
  text += Blanks(26) + std::string(kRightsNotice) + "\n";
  text += "\n\n\n\n\n";  // rows 20 to 24
  text += "Hit any key to continue ...";
  return text;
}

const std::string kTitleTranscript = Blanks(32) + "T A L V O R X\n" + Blanks(14) +
                                     "** COMPUTER IDENTIFICATION OF MICROORGANISMS **\n" +
                                     Blanks(32) + "Experimental\n" + "\n";

TEST(ScriptedEndToEnd, StartTranscriptAndEndOfInput) {
  // One key for the notice, no hardcopy, then the input ends at the instructions question.
  const Outcome run = RunScripted("xn");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "talvorx2: end of input\n");
  EXPECT_EQ(run.out, NoticeTranscript() + "\n" + kTitleTranscript +
                         "*DO YOU WANT HARDCOPY FOR THIS SESSION*?\n"
                         "\n*INSTRUCTIONS IN THE USE OF THIS SYSTEM*? \n");
}

TEST(ScriptedEndToEnd, EmptyInputEndsAtTheNotice) {
  const Outcome run = RunScripted("");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "talvorx2: end of input\n");
  EXPECT_EQ(run.out, NoticeTranscript() + "\n");  // the last line is ended at the end
}

TEST(ScriptedEndToEnd, ACursorKeyIsOneKey) {
  // The Up key ends the notice; nothing of it is left to answer the next question.
  const Outcome run = RunScripted("\x1b[A");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, NoticeTranscript() + "\n" + kTitleTranscript +
                         "*DO YOU WANT HARDCOPY FOR THIS SESSION*?\n");
}

TEST(ScriptedEndToEnd, ClosedOutputEndsTheRunWithAMessage) {
  ScriptedOptions options;
  options.close_output = true;
  const Outcome run = RunScripted("x", options);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "talvorx2: cannot write to standard output: Broken pipe\n");
}

}  // namespace
}  // namespace talvorx
