/*
 * Runs the console over plain standard input and output. Open hands out a platform whose display
 * collects text in a Transcript and whose keyboard reads the input descriptor directly. Output
 * leaves the transcript only on a flush, so Restore sends what is still held.
 */
#include "console/platform.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "console/run_end.h"
#include "console/transcript.h"

namespace talvorx {

namespace {

void WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      // Any other error drops the rest of the text without a report.
      return;
    }
    text.remove_prefix(static_cast<size_t>(written));
  }
}

// Scripted input: every byte is a key; LF, CR and CR LF are each one Enter.
class ScriptedKeyboard : public Keyboard {
 public:
  std::string PollKey() override {
    pollfd ready{STDIN_FILENO, POLLIN, 0};
    // End of input counts as ready too, so a poll can end the run through WaitKey.
    if (poll(&ready, 1, 0) <= 0) return "";
    return WaitKey();
  }

  std::string WaitKey() override {
    for (;;) {
      char byte;
      // One unbuffered byte at a time leaves the remaining input where poll can see it.
      const ssize_t got = read(STDIN_FILENO, &byte, 1);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) throw RunEnd{1, "end of input", 0};
      if (byte == '\n' && last_was_cr_) {
        // The CR already gave the Enter. Clearing the flag lets the next LF count, so CR LF LF is
        // two Enters.
        last_was_cr_ = false;
        continue;
      }
      last_was_cr_ = byte == '\r';
      if (byte == '\n' || byte == '\r') return std::string(1, kEnterKey);
      return std::string(1, byte);
    }
  }

 private:
  bool last_was_cr_ = false;
};

class ScriptedPlatform : public Platform {
 public:
  ScriptedPlatform()
      : transcript_([](std::string_view text) { WriteAll(STDOUT_FILENO, text); }) {}

  Display& display() override { return transcript_; }
  Keyboard& keyboard() override { return keyboard_; }
  void Restore() override { transcript_.Flush(); }

 private:
  Transcript transcript_;
  ScriptedKeyboard keyboard_;
};

}  // namespace

std::unique_ptr<Platform> Platform::Open() { return std::make_unique<ScriptedPlatform>(); }

}  // namespace talvorx
