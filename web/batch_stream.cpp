/*
 * One mutex guards a buffer that the scoring thread fills and the server drains. Append sleeps on
 * room_ while the buffer is full; TakeBytes does not wait for records but parks the connection,
 * and the next Append, Finish or Stop wakes it.
 */
#include "web/batch_stream.h"

#include <algorithm>
#include <cstring>

#include "web/server_limits.h"

namespace talvorx {

bool BatchStream::Append(std::string_view records) {
  std::unique_lock lock(mutex_);
  // The test looks at what is already unsent, not at the length of records, so a chunk longer than
  // the buffer still gets in.
  room_.wait(
      lock, [this] { return abandoned_ || stopped_ || ready_.size() - sent_ < kBatchBufferBytes; });
  if (abandoned_ || stopped_) return false;
  // What was sent is dropped before the buffer grows.
  ready_.erase(0, sent_);
  sent_ = 0;
  ready_.append(records);
  WakeParked();
  return true;
}

void BatchStream::Finish() {
  std::lock_guard lock(mutex_);
  finished_ = true;
  WakeParked();
}

void BatchStream::Stop() {
  std::lock_guard lock(mutex_);
  stopped_ = true;
  room_.notify_all();
  WakeParked();
}

void BatchStream::SetWake(std::function<void()> wake) {
  std::lock_guard lock(mutex_);
  wake_ = std::move(wake);
}

BodyStream::Take BatchStream::TakeBytes(char* buffer, size_t max, size_t* count,
                                        const std::function<void()>& park) {
  std::lock_guard lock(mutex_);
  // Tested before the buffer, so Stop discards unsent records, while after Finish they are still
  // handed out before kEnded.
  if (stopped_) return Take::kFailed;
  if (sent_ < ready_.size()) {
    *count = std::min(max, ready_.size() - sent_);
    std::memcpy(buffer, ready_.data() + sent_, *count);
    sent_ += *count;
    room_.notify_all();
    return Take::kBytes;
  }
  if (finished_) return Take::kEnded;
  // The lock is held from the look at the empty buffer until parked_ is set, so an Append cannot
  // slip in between and leave the connection asleep.
  park();
  parked_ = true;
  return Take::kWaiting;
}

void BatchStream::Abandon() {
  std::lock_guard lock(mutex_);
  abandoned_ = true;
  parked_ = false;
  room_.notify_all();
}

void BatchStream::WakeParked() {
  if (!parked_ || abandoned_) return;
  parked_ = false;
  // Called with mutex_ held, so wake_ must not call back into this stream.
  if (wake_) wake_();
}

}  // namespace talvorx
