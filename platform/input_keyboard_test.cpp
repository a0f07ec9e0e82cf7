/*
 * Drives a real InputKeyboard through a pipe: a test writes bytes to one end and checks which
 * keys, or which RunEnd, come out at the other. The KeyInput value alone selects terminal or
 * scripted behaviour, so no terminal is needed. The signal tests send real signals to the test
 * process and need a live SignalWatch to catch them. A wait on an open, empty pipe would block, so
 * bytes, a close or a signal must be arranged before it.
 */
#include "platform/input_keyboard.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <thread>

#include "run/run_end.h"

namespace talvorx {
namespace {

// A keyboard reading the far end of a pipe that the test writes to.
class PipeKeyboard {
 public:
  explicit PipeKeyboard(KeyInput input, SignalWatch* signals = nullptr,
                        InputKeyboard::Hooks hooks = {}) {
    if (pipe(fds_) != 0) ADD_FAILURE() << "pipe";
    keyboard_.emplace(fds_[0], input, signals, std::move(hooks));
  }
  ~PipeKeyboard() {
    // The keyboard only borrows the descriptor, so it is destroyed first and the read end is
    // closed here.
    keyboard_.reset();
    close(fds_[0]);
    CloseInput();
  }

  void Type(const std::string& bytes) {
    ASSERT_EQ(write(fds_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // May be called twice: the -1 keeps the destructor from closing a descriptor number that may
  // since have been reused.
  void CloseInput() {
    if (fds_[1] >= 0) close(fds_[1]);
    fds_[1] = -1;
  }
  InputKeyboard& keyboard() { return *keyboard_; }

 private:
  int fds_[2] = {-1, -1};
  std::optional<InputKeyboard> keyboard_;
};

// The RunEnd that a wait throws, or a RunEnd with status -1 when it returned a key.
RunEnd WaitEnd(InputKeyboard& keyboard) {
  try {
    keyboard.WaitKey();
  } catch (const RunEnd& end) {
    return end;
  }
  return RunEnd{-1, "returned a key", 0};
}

TEST(InputKeyboard, ScriptedKeysThenEndOfInput) {
  PipeKeyboard input(KeyInput::kScripted);
  // "\r\n" gives one Enter, and \x03 stays an ordinary key in scripted mode. The last Esc could
  // still start a sequence, so only the flush at the end of input releases it.
  input.Type("a\r\n\x1b[Bz\x03\x1b");
  input.CloseInput();
  for (const std::string& expected :
       {std::string("a"), std::string(1, kEnterKey), SpecialKey(key_code::kDown), std::string("z"),
        std::string("\x03"), std::string(1, kEscKey)}) {
    EXPECT_EQ(input.keyboard().WaitKey(), expected);
  }
  const RunEnd end = WaitEnd(input.keyboard());
  EXPECT_EQ(end.exit_status, 1);
  EXPECT_EQ(end.message, "end of input");
  EXPECT_EQ(WaitEnd(input.keyboard()).exit_status, 1);  // and again: never a hang
}

TEST(InputKeyboard, PollKeyNeverWaits) {
  PipeKeyboard input(KeyInput::kScripted);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(input.keyboard().PollKey(), "");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
  input.Type("q");
  EXPECT_EQ(input.keyboard().PollKey(), "q");
  input.CloseInput();
  // PollKey meets the end of input here and reports just "no key"; the throw is left to WaitKey.
  EXPECT_EQ(input.keyboard().PollKey(), "");
  EXPECT_EQ(WaitEnd(input.keyboard()).message, "end of input");
}

TEST(InputKeyboard, TerminalTellsALoneEscByThePause) {
  PipeKeyboard input(KeyInput::kTerminal);
  input.Type("\x1b");
  EXPECT_EQ(input.keyboard().PollKey(), "");  // too early to tell
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(input.keyboard().WaitKey(), std::string(1, kEscKey));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
  input.Type("\x1b[A\x1bOP");
  EXPECT_EQ(input.keyboard().WaitKey(), SpecialKey(key_code::kUp));
  EXPECT_EQ(input.keyboard().WaitKey(), SpecialKey(key_code::kF1));
}

TEST(InputKeyboard, TerminalSignalKeys) {
  int suspended = 0;
  PipeKeyboard input(KeyInput::kTerminal, nullptr, {.suspend = [&] { ++suspended; }});
  // NextKey hands out "k" before it decodes \x03, so Ctrl+C ends the second wait and not the
  // first.
  input.Type(
      "\x1a"
      "k\x03");
  EXPECT_EQ(input.keyboard().WaitKey(), "k");  // Ctrl+Z suspended and is no key
  EXPECT_EQ(suspended, 1);
  const RunEnd end = WaitEnd(input.keyboard());
  EXPECT_EQ(end.exit_status, 128 + SIGINT);
  EXPECT_EQ(end.signal_number, SIGINT);
}

TEST(InputKeyboard, SignalsEndOrRefreshTheWait) {
  SignalWatch signals;
  int resumed = 0;
  PipeKeyboard input(KeyInput::kScripted, &signals, {.resume = [&] { ++resumed; }});
  // The handler has run by the time raise returns, so the first HandleSignals call already finds
  // the flag.
  raise(SIGCONT);
  input.Type("k");
  EXPECT_EQ(input.keyboard().WaitKey(), "k");
  EXPECT_EQ(resumed, 1);

  // A signal that arrives while the wait sleeps wakes it.
  std::thread later([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    kill(getpid(), SIGTERM);
  });
  const RunEnd end = WaitEnd(input.keyboard());
  later.join();
  EXPECT_EQ(end.exit_status, 128 + SIGTERM);
  EXPECT_EQ(end.signal_number, SIGTERM);
  EXPECT_EQ(end.message, "");
}

// Keys held back while the window is too small reach the program once it has grown, also when
// the input ended while they were held.
TEST(InputKeyboard, HeldKeysOutliveTheEndOfInput) {
  SignalWatch signals;
  std::atomic<bool> holding{true};
  PipeKeyboard input(KeyInput::kScripted, &signals, {.hold_keys = [&] { return holding.load(); }});
  input.Type("ab");
  input.CloseInput();
  std::thread grown([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Cleared before the signal is sent: a wait woken while keys are still held would sleep again,
    // and with the input ended nothing else would wake it.
    holding = false;
    kill(getpid(), SIGWINCH);
  });
  EXPECT_EQ(input.keyboard().WaitKey(), "a");
  grown.join();
  EXPECT_EQ(input.keyboard().WaitKey(), "b");
  EXPECT_EQ(WaitEnd(input.keyboard()).message, "end of input");
}

}  // namespace
}  // namespace talvorx
