// ChunkWindow holds the chunks of identify --jobs between reading and writing: one thread adds
// them in input order and writes them out, scoring threads of the window's own score them in
// any order, and each goes out in input order once it is scored.
//
// Thread safety: StartScoring, NextTurn, EmptyChunk, Add, TakeFirst, Recycle and StopScoring
// belong to the one thread that reads and writes; ScoreEach runs in the scoring threads.
//
// What the window holds is bounded, whatever the length of the input and the number of
// threads: NextTurn lets a chunk in only while the chunks between reading and writing hold
// little enough (see ChunkWindowLimits), and the written chunks kept for reuse keep little room.
#ifndef TALVORX_CLI_CHUNK_WINDOW_H_
#define TALVORX_CLI_CHUNK_WINDOW_H_

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "cli/identify_hooks.h"
#include "cli/isolate_chunk.h"

namespace talvorx {

struct ChunkWindowLimits {
  // What the chunks in the window hold in all: the input of each and the output of those
  // scored. A chunk is let in while they hold at most most_bytes - largest_chunk, and a first
  // chunk always.
  size_t most_bytes = 0;
  // The most input one chunk can hold.
  size_t largest_chunk = 0;
  // The most chunks in the window, for each scoring thread that started.
  size_t chunks_per_thread = 0;
  // The room that written chunks keep for the chunks to come, in all; a chunk beyond is freed.
  size_t spare_room = 0;
};

class ChunkWindow {
 public:
  // What the thread that reads and writes does next.
  enum class Turn {
    kRead,   // there is room: read a chunk into EmptyChunk() and Add it
    kWrite,  // the first chunk is scored: TakeFirst, write it out, then Recycle it
    kEnd,    // every chunk has been taken, or the window stopped
  };

  // hooks (a copy of them) start the scoring threads and are told of the room each chunk
  // takes.
  ChunkWindow(const ChunkWindowLimits& limits, const IdentifyHooks& hooks);
  // Stops the scoring threads and waits for them to end, as StopScoring does, but throws
  // nothing.
  ~ChunkWindow();
  ChunkWindow(const ChunkWindow&) = delete;
  ChunkWindow& operator=(const ChunkWindow&) = delete;

  // Starts up to count scoring threads, once, through hooks.start_thread: as many as it gives.
  // Each runs work, which is to call ScoreEach; anything work throws stops the window and is
  // thrown again by StopScoring. Returns the number of threads started.
  size_t StartScoring(int count, const std::function<void()>& work);

  // In a scoring thread: takes the chunks in input order, one at a time, and calls score on
  // each outside the window's lock; returns once the input is over and every chunk has been
  // taken, or the window stopped. What score throws leaves its chunk unscored.
  void ScoreEach(const std::function<void(IsolateChunk&)>& score);

  // Waits until the window has room for a chunk, its first chunk is scored, or it has nothing
  // more to give, and says which.
  Turn NextTurn();

  // An empty chunk to read into: one written before, with the room of its output, or a new one.
  // Tells hooks.take_room of ChunkRoom::kChunk first, and so throws what it throws.
  std::unique_ptr<IsolateChunk> EmptyChunk();
  // Adds chunk at the back of the window, unless it holds no line; input_over when the input
  // has no line after it.
  void Add(std::unique_ptr<IsolateChunk> chunk, bool input_over);

  // The first chunk, scored, out of the window; only after NextTurn gave kWrite. Its lines are
  // gone: only its output is needed now.
  std::unique_ptr<IsolateChunk> TakeFirst();
  // A chunk written out, kept for EmptyChunk within the spare room, or freed.
  void Recycle(std::unique_ptr<IsolateChunk> chunk);

  // Stops the window (NextTurn gives kEnd, ScoreEach returns after the chunk it scores) and
  // waits for every scoring thread to end; then throws what ended one, if anything did.
  void StopScoring();

 private:
  bool HasRoom() const;  // mutex_ held
  void Fail(std::exception_ptr failure);
  void StopAndJoin();

  const ChunkWindowLimits limits_;
  const IdentifyHooks hooks_;
  size_t most_chunks_ = 0;  // set by StartScoring

  // Guarded by mutex_.
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::unique_ptr<IsolateChunk>> chunks_;  // in input order
  size_t next_to_score_ = 0;                          // index into chunks_
  size_t bytes_ = 0;  // the chunks' input, and the output of those scored
  bool input_over_ = false;
  bool stopped_ = false;
  std::exception_ptr failure_;  // what ended a scoring thread

  // The reading and writing thread's own.
  std::vector<std::thread> threads_;
  std::vector<std::unique_ptr<IsolateChunk>> spare_;
  size_t spare_room_ = 0;  // what the spare chunks keep
};

}  // namespace talvorx

#endif  // TALVORX_CLI_CHUNK_WINDOW_H_
