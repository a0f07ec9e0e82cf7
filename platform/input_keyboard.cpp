#include "platform/input_keyboard.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "run/run_end.h"

namespace talvorx {

namespace {

constexpr char kCtrlC = 3;
constexpr char kCtrlZ = 26;

}  // namespace

InputKeyboard::InputKeyboard(int fd, KeyInput input, SignalWatch* signals, Hooks hooks,
                             bool typed_lines)
    : fd_(fd),
      input_(input),
      signals_(signals),
      hooks_(std::move(hooks)),
      decoder_(input),
      typed_lines_(typed_lines) {}

void InputKeyboard::HandleSignals() {
  if (signals_ == nullptr) return;
  if (const int signal_number = signals_->termination_signal()) {
    throw SignalEnd(signal_number);
  }
  if (signals_->TakeStopRequest()) Suspend();
  if (signals_->TakeContinued() && hooks_.resume) {
    hooks_.resume();
    signals_->TakeResized();
  }
  if (signals_->TakeResized() && hooks_.resize) hooks_.resize();
  // A signal that arrived meanwhile (during a stop) is acted on as well.
  if (const int signal_number = signals_->termination_signal()) {
    throw SignalEnd(signal_number);
  }
}

void InputKeyboard::Suspend() {
  if (hooks_.suspend) hooks_.suspend();
  if (signals_ == nullptr) return;
  signals_->TakeContinued();
  signals_->TakeResized();
}

std::string InputKeyboard::NextKey() {
  for (;;) {
    if (!held_.empty() && !HoldingKeys()) {
      std::string key = std::move(held_.front());
      held_.pop_front();
      if (hooks_.key_taken) hooks_.key_taken();
      return key;
    }
    if (!decoder_.HasKey()) return "";
    std::string key = decoder_.TakeKey();
    if (input_ == KeyInput::kTerminal && key.size() == 1) {
      // Raw mode delivers the signal keys as bytes; they keep their usual meaning.
      if (key[0] == kCtrlC) throw SignalEnd(SIGINT);
      if (key[0] == kCtrlZ) {
        Suspend();
        HandleSignals();
        continue;
      }
    }
    held_.push_back(std::move(key));
  }
}

void InputKeyboard::ReadAvailable() {
  char bytes[256];
  const ssize_t count = read(fd_, bytes, sizeof bytes);
  if (count > 0) {
    for (ssize_t k = 0; k < count; ++k) decoder_.Add(bytes[k]);
    last_byte_time_ = std::chrono::steady_clock::now();
    // In scripted mode the next byte decides; only the end of input flushes.
    return;
  }
  if (count < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return;
  // The end of the file or pipe, or a terminal that went away.
  ended_ = true;
  decoder_.Flush();
}

std::chrono::milliseconds InputKeyboard::ResolveEsc() {
  if (input_ != KeyInput::kTerminal || !decoder_.Pending()) return std::chrono::milliseconds(-1);
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - last_byte_time_);
  if (waited >= kEscTimeout) {
    decoder_.Flush();
    return std::chrono::milliseconds(-1);
  }
  return kEscTimeout - waited;
}

std::string InputKeyboard::PollKey() {
  HandleSignals();
  std::string key = NextKey();
  if (!key.empty()) return key;
  if (!ended_) {
    pollfd ready{fd_, POLLIN, 0};
    if (poll(&ready, 1, 0) > 0) ReadAvailable();
  }
  ResolveEsc();
  return NextKey();
}

std::string InputKeyboard::WaitAnswerKey() {
  std::string key = WaitKey();
  if (typed_lines_ && key != std::string(1, kEnterKey)) DropRestOfLine();
  return key;
}

void InputKeyboard::DropRestOfLine() {
  for (;;) {
    const std::string key = NextKey();
    if (key == std::string(1, kEnterKey)) return;
    if (!key.empty()) continue;
    // A terminal hands over a line only when it is complete, so what is not there yet belongs
    // to the next line.
    if (ended_) return;
    pollfd ready{fd_, POLLIN, 0};
    if (poll(&ready, 1, 0) <= 0) return;
    ReadAvailable();
  }
}

std::string InputKeyboard::WaitKey() {
  for (;;) {
    HandleSignals();
    std::string key = NextKey();
    if (!key.empty()) return key;
    // Keys held back while the window is too small are still delivered once it has grown, also
    // when the input has ended meanwhile; only the signals can then wake the wait.
    if (ended_ && (held_.empty() || signals_ == nullptr)) throw InputEnd();
    const std::chrono::milliseconds time_left = ResolveEsc();
    if (decoder_.HasKey()) continue;
    pollfd ready[2] = {{ended_ ? -1 : fd_, POLLIN, 0}, {-1, POLLIN, 0}};
    if (signals_ != nullptr) ready[1].fd = signals_->wake_fd();
    const int result = poll(ready, 2, static_cast<int>(time_left.count()));
    if (result < 0) {
      if (errno == EINTR) continue;
      throw InputEnd(std::string("cannot read the keyboard: ") + std::strerror(errno));
    }
    // The signal flags are read on every round; the pipe only wakes the wait.
    if (ready[1].revents != 0) signals_->Drain();
    if (ready[0].revents != 0 && !ended_) ReadAvailable();
  }
}

}  // namespace talvorx
