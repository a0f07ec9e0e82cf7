// BatchWorkers are the threads that score batches, apart from the thread that serves the
// connections, so that every other request is answered while a batch is scored. A batch first
// takes a place (there are as many as threads), so that one is never queued behind another.
#ifndef TALVORX_WEB_BATCH_WORKERS_H_
#define TALVORX_WEB_BATCH_WORKERS_H_

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "web/batch_stream.h"

namespace talvorx {

class BatchWorkers {
 public:
  explicit BatchWorkers(int threads);
  // Stops every batch and ends the threads.
  ~BatchWorkers();
  BatchWorkers(const BatchWorkers&) = delete;
  BatchWorkers& operator=(const BatchWorkers&) = delete;

  // A place held for one batch until it goes; given back when the batch is done, or never
  // started.
  class Place {
   public:
    explicit Place(BatchWorkers& workers) : workers_(workers) {}
    ~Place();
    Place(const Place&) = delete;
    Place& operator=(const Place&) = delete;

   private:
    BatchWorkers& workers_;
  };

  // A place, or none when every thread has a batch.
  std::unique_ptr<Place> Reserve();

  // Scores a batch on a thread: score appends to stream and finishes it. The place goes when
  // score returns.
  void Run(std::unique_ptr<Place> place, std::shared_ptr<BatchStream> stream,
           std::function<void(BatchStream&)> score);

  // Stops every batch being scored and every one to come: their streams take no more.
  void StopAll();

 private:
  struct Job {
    std::unique_ptr<Place> place;
    std::shared_ptr<BatchStream> stream;
    std::function<void(BatchStream&)> score;
  };

  void Work();

  std::mutex mutex_;
  std::condition_variable jobs_ready_;
  std::deque<Job> jobs_;
  std::vector<std::shared_ptr<BatchStream>> running_;
  int places_left_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace talvorx

#endif  // TALVORX_WEB_BATCH_WORKERS_H_
