/*
 * A fixed set of threads takes jobs from one queue. Reserve counts a place out, Run queues the job
 * that carries it, Work scores the job, and destroying the Place counts it back in. The one mutex
 * guards the queue, the running streams, the count and the stop flag.
 */
#include "web/batch_workers.h"

#include <algorithm>
#include <exception>

namespace talvorx {

BatchWorkers::Place::~Place() {
  std::lock_guard lock(workers_.mutex_);
  ++workers_.places_left_;
}

BatchWorkers::BatchWorkers(int threads) : places_left_(threads) {
  // threads_ is the last member declared, so the mutex, the queue and the flag exist before a
  // thread enters Work.
  for (int k = 0; k < threads; ++k) threads_.emplace_back([this] { Work(); });
}

BatchWorkers::~BatchWorkers() {
  // Must come before the joins: an idle thread sleeps on jobs_ready_ until stopping_ is set.
  StopAll();
  for (std::thread& thread : threads_) thread.join();
}

std::unique_ptr<BatchWorkers::Place> BatchWorkers::Reserve() {
  std::lock_guard lock(mutex_);
  if (stopping_ || places_left_ == 0) return nullptr;
  --places_left_;
  return std::make_unique<Place>(*this);
}

void BatchWorkers::Run(std::unique_ptr<Place> place, std::shared_ptr<BatchStream> stream,
                       std::function<void(BatchStream&)> score) {
  {
    std::lock_guard lock(mutex_);
    if (!stopping_) {
      jobs_.push_back(Job{std::move(place), std::move(stream), std::move(score)});
      jobs_ready_.notify_one();
      return;
    }
  }
  // The stop came between Reserve and Run, so the stream is ended here, as no thread will. The
  // unused place goes on return, when the lock that its destructor takes is free again.
  stream->Stop();
}

void BatchWorkers::StopAll() {
  std::lock_guard lock(mutex_);
  stopping_ = true;
  for (const Job& job : jobs_) job.stream->Stop();
  for (const auto& stream : running_) stream->Stop();
  jobs_ready_.notify_all();
}

void BatchWorkers::Work() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      jobs_ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      // Jobs still queued at a stop are taken first; their stopped streams refuse the records, and
      // the thread ends once the queue is empty.
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
      running_.push_back(job.stream);
    }
    try {
      job.score(*job.stream);
    } catch (const std::exception&) {
      // Memory that runs out cuts the batch short; the connection is closed.
      job.stream->Stop();
    }
    {
      std::lock_guard lock(mutex_);
      running_.erase(std::find(running_.begin(), running_.end(), job.stream));
    }
    // The place takes the lock itself.
    job.place.reset();
  }
}

}  // namespace talvorx
