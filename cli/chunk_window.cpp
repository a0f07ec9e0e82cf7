#include "cli/chunk_window.h"

#include <system_error>
#include <utility>

namespace talvorx {

ChunkWindow::ChunkWindow(const ChunkWindowLimits& limits, const IdentifyHooks& hooks)
    : limits_(limits), hooks_(hooks) {}

// A std::thread destroyed while it can still be joined would end the program, so the threads
// are stopped and joined however the window goes, an exception in the reading thread included.
ChunkWindow::~ChunkWindow() { StopAndJoin(); }

size_t ChunkWindow::StartScoring(int count, const std::function<void()>& work) {
  const std::function<void()> scoring = [this, work] {
    try {
      work();
    } catch (...) {
      // Room that could not be had above all: the reading thread stops and throws it on.
      Fail(std::current_exception());
    }
  };
  threads_.reserve(static_cast<size_t>(count));
  for (int k = 0; k < count; ++k) {
    try {
      threads_.push_back(hooks_.start_thread(scoring));
    } catch (const std::system_error&) {
      break;  // those that started score without it
    }
  }
  most_chunks_ = limits_.chunks_per_thread * threads_.size();
  return threads_.size();
}

void ChunkWindow::ScoreEach(const std::function<void(IsolateChunk&)>& score) {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stopped_ || input_over_ || next_to_score_ < chunks_.size(); });
    if (stopped_ || next_to_score_ >= chunks_.size()) return;
    IsolateChunk* chunk = chunks_[next_to_score_++].get();
    lock.unlock();
    score(*chunk);
    lock.lock();
    chunk->done = true;
    bytes_ += chunk->out.size() + chunk->err.size();
    changed_.notify_all();
  }
}

ChunkWindow::Turn ChunkWindow::NextTurn() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (stopped_) return Turn::kEnd;
  if (!input_over_ && HasRoom()) return Turn::kRead;
  if (chunks_.empty()) return Turn::kEnd;
  changed_.wait(lock, [&] { return stopped_ || chunks_.front()->done; });
  return stopped_ ? Turn::kEnd : Turn::kWrite;
}

bool ChunkWindow::HasRoom() const {
  return chunks_.empty() ||
         (chunks_.size() < most_chunks_ && bytes_ + limits_.largest_chunk <= limits_.most_bytes);
}

std::unique_ptr<IsolateChunk> ChunkWindow::EmptyChunk() {
  hooks_.take_room(ChunkRoom::kChunk);
  if (spare_.empty()) return std::make_unique<IsolateChunk>();
  std::unique_ptr<IsolateChunk> chunk = std::move(spare_.back());
  spare_.pop_back();
  spare_room_ -= chunk->room();
  chunk->Clear();
  return chunk;
}

void ChunkWindow::Add(std::unique_ptr<IsolateChunk> chunk, bool input_over) {
  std::lock_guard<std::mutex> lock(mutex_);
  bytes_ += chunk->input_bytes;
  if (!chunk->lines.empty()) chunks_.push_back(std::move(chunk));
  input_over_ = input_over;
  changed_.notify_all();
}

std::unique_ptr<IsolateChunk> ChunkWindow::TakeFirst() {
  std::unique_ptr<IsolateChunk> first;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    first = std::move(chunks_.front());
    chunks_.pop_front();
    --next_to_score_;
    bytes_ -= first->input_bytes + first->out.size() + first->err.size();
  }
  first->lines.clear();
  return first;
}

// An output of a few hundred kilobytes would otherwise be mapped and unmapped for every chunk,
// which costs every thread of the process.
void ChunkWindow::Recycle(std::unique_ptr<IsolateChunk> chunk) {
  const size_t room = chunk->room();
  if (spare_room_ + room > limits_.spare_room) return;
  spare_.push_back(std::move(chunk));
  spare_room_ += room;
}

void ChunkWindow::StopScoring() {
  StopAndJoin();
  if (failure_) std::rethrow_exception(failure_);
}

void ChunkWindow::Fail(std::exception_ptr failure) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!failure_) failure_ = std::move(failure);
  stopped_ = true;
  changed_.notify_all();
}

void ChunkWindow::StopAndJoin() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopped_ = true;
  }
  changed_.notify_all();
  for (std::thread& thread : threads_) {
    if (thread.joinable()) thread.join();
  }
  threads_.clear();
}

}  // namespace talvorx
