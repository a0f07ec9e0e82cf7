// The child-process starter of the tests: a child gets the signals as a shell gives them, even
// from a runner that ignores or blocks them.
#include "tests/child_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>

namespace talvorx {
namespace {

// Polls Reap every 5 ms for up to 5 seconds. A child that outlives the deadline leaves status at
// -1, which equals no exit status and no 128 + signal, so a hang shows up as a failed comparison
// in the caller.
int WaitForEnd(ChildProcess& child) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  int status = -1;
  while (!child.Reap(&status) && std::chrono::steady_clock::now() < deadline) {
    poll(nullptr, 0, 5);
  }
  return status;
}

TEST(ChildProcess, SignalsIgnoredOrBlockedByTheRunnerActInTheChild) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction old_term;
  sigaction(SIGTERM, &ignore, &old_term);
  sigset_t blocked;
  sigset_t old_mask;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGINT);
  sigprocmask(SIG_BLOCK, &blocked, &old_mask);

  for (const int signal_number : {SIGTERM, SIGINT}) {
    for (const auto stream : {ChildOptions::Stream::kPipe, ChildOptions::Stream::kTerminal}) {
      ChildProcess child;
      ChildOptions options;
      // $$ is the shell's own pid. Where the signal acts, the shell dies with 128 + 15 = 143 for
      // SIGTERM or 128 + 2 = 130 for SIGINT; were it still ignored or blocked, the shell would go
      // on to the sleep.
      options.argv = {"sh", "-c", "kill -" + std::to_string(signal_number) + " $$; sleep 5"};
      options.input = options.output = options.errors = stream;
      ASSERT_TRUE(child.Start(options));
      EXPECT_EQ(WaitForEnd(child), 128 + signal_number);
    }
  }
  sigprocmask(SIG_SETMASK, &old_mask, nullptr);
  sigaction(SIGTERM, &old_term, nullptr);
}

TEST(ChildProcess, PipesCarryTheStreams) {
  ChildProcess child;
  ChildOptions options;
  options.argv = {"sh", "-c", "read line; echo \"out $line\"; echo err >&2; exit 3"};
  ASSERT_TRUE(child.Start(options));
  ASSERT_EQ(write(child.input(), "x\n", 2), 2);
  child.CloseInput();
  // The few bytes written stay in the pipes after the child has ended, so they can be read once it
  // is reaped.
  EXPECT_EQ(WaitForEnd(child), 3);
  char bytes[64];
  pollfd ready{child.output(), POLLIN, 0};
  poll(&ready, 1, 1000);
  const ssize_t count = read(child.output(), bytes, sizeof bytes);
  EXPECT_EQ(std::string(bytes, count > 0 ? static_cast<size_t>(count) : 0), "out x\n");
  ready.fd = child.errors();
  poll(&ready, 1, 1000);
  const ssize_t error_count = read(child.errors(), bytes, sizeof bytes);
  EXPECT_EQ(std::string(bytes, error_count > 0 ? static_cast<size_t>(error_count) : 0), "err\n");
}

}  // namespace
}  // namespace talvorx
