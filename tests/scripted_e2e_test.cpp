// The program in scripted mode: keys from a pipe, the plain transcript on standard output, and
// the end of input as a short message with exit status 1.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "session/notice_text.h"

namespace talvorx {
namespace {

struct Outcome {
  int status = -1;  // exit status, 128 + signal, or -1 when it had to be killed
  std::string out;
  std::string err;
};

// Runs the program with input on standard input; stdout and stderr are collected. With
// close_output the reading end of standard output is closed before the program writes.
Outcome RunScripted(const std::string& input, bool close_output = false) {
  int in[2], out[2], err[2];
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    for (const int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    signal(SIGPIPE, SIG_DFL);
    execl(TALVORX2_PROGRAM, TALVORX2_PROGRAM, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  if (close_output) close(out[0]);
  // The input is small enough for the pipe: written whole, then closed, which ends it.
  const ssize_t written = write(in[1], input.data(), input.size());
  (void)written;
  close(in[1]);

  Outcome run;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  pollfd streams[2] = {{close_output ? -1 : out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* texts[2] = {&run.out, &run.err};
  while ((streams[0].fd >= 0 || streams[1].fd >= 0) &&
         std::chrono::steady_clock::now() < deadline) {
    if (poll(streams, 2, 100) <= 0) continue;
    for (int k = 0; k < 2; ++k) {
      if (streams[k].revents == 0) continue;
      char bytes[4096];
      const ssize_t count = read(streams[k].fd, bytes, sizeof bytes);
      if (count > 0) {
        texts[k]->append(bytes, static_cast<size_t>(count));
      } else {
        close(streams[k].fd);
        streams[k].fd = -1;
      }
    }
  }
  for (const pollfd& stream : streams) {
    if (stream.fd >= 0) close(stream.fd);
  }
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) != pid) {
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return run;  // status -1: it did not end by itself
    }
    poll(nullptr, 0, 10);
  }
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

std::string Repeat(const std::string& text, int count) {
  std::string repeated;
  for (int k = 0; k < count; ++k) repeated += text;
  return repeated;
}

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

const std::string kTitleTranscript =
    Blanks(32) + "T A L V O R X\n" +
    Blanks(14) + "** COMPUTER IDENTIFICATION OF MICROORGANISMS **\n" +
    Blanks(32) + "Experimental\n" +
    "\n";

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
  EXPECT_EQ(run.out,
            NoticeTranscript() + "\n" + kTitleTranscript + "*DO YOU WANT HARDCOPY FOR THIS SESSION*?\n");
}

TEST(ScriptedEndToEnd, ClosedOutputEndsTheRunWithAMessage) {
  const Outcome run = RunScripted("x", /*close_output=*/true);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "talvorx2: cannot write to standard output: Broken pipe\n");
}

}  // namespace
}  // namespace talvorx
