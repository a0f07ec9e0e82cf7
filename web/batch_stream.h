// BatchStream is the body of a batch's answer while it is scored: the thread that scores
// appends records, the server takes them as the client reads them. The scoring thread waits
// while kBatchBufferBytes are not yet sent, so a slow reader holds no more than that.
#ifndef TALVORX_WEB_BATCH_STREAM_H_
#define TALVORX_WEB_BATCH_STREAM_H_

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

#include "web/http_exchange.h"

namespace talvorx {

class BatchStream : public BodyStream {
 public:
  // The scoring thread's side. Append waits while the records not yet sent fill the buffer;
  // false when the stream will take no more (the client is gone or the server stops).
  bool Append(std::string_view records);
  // The body is whole.
  void Finish();
  // The server stops: the body is cut short and the connection closed.
  void Stop();

  // The server's side.
  void SetWake(std::function<void()> wake) override;
  Take TakeBytes(char* buffer, size_t max, size_t* count,
                 const std::function<void()>& park) override;
  void Abandon() override;

 private:
  // With mutex_ held: wakes the connection if it is parked.
  void WakeParked();

  std::mutex mutex_;
  std::condition_variable room_;
  std::string ready_;  // records not yet sent, from sent_
  size_t sent_ = 0;
  bool finished_ = false;
  bool stopped_ = false;
  bool abandoned_ = false;
  bool parked_ = false;
  std::function<void()> wake_;
};

}  // namespace talvorx

#endif  // TALVORX_WEB_BATCH_STREAM_H_
