#include "cli/identify.h"

#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "cli/isolate_writer.h"
#include "ident/identification.h"
#include "ident/isolate_lines.h"
#include "ident/score.h"
#include "run/run_end.h"
#include "text/utf8.h"

namespace talvorx {

namespace {

// Lines read at a time: enough to keep a thread busy for a few milliseconds. A chunk also ends
// once it holds kChunkBytes, so that the window of chunks stays small however long the lines.
constexpr size_t kChunkLines = 256;
constexpr size_t kChunkBytes = size_t{1} << 20;
// The most input a chunk can hold: it ends with the line that takes it to kChunkBytes, and a
// line holds at most kLongestIsolateLine.
constexpr size_t kLargestChunk = kChunkBytes - 1 + kLongestIsolateLine;
// What the chunks of --jobs between reading and writing hold in all, their input and the
// output of those scored, whatever the number of threads; a first chunk is always let in.
constexpr size_t kWindowBytes = size_t{64} << 20;
// The room that written chunks keep for the chunks to come, in all.
constexpr size_t kSpareRoomBytes = size_t{16} << 20;

// Lines of the input, read in order, and what scoring them gave.
struct Chunk {
  struct Line {
    LineRead read = LineRead::kLine;
    const std::string* file = nullptr;
    int number = 0;
    std::string text;
  };
  std::vector<Line> lines;
  size_t input_bytes = 0;  // the lines' texts
  // Set by whoever scores the chunk.
  std::string out;
  std::string err;    // a line for each line skipped
  long isolates = 0;  // isolates written to out
  bool done = false;

  // What the chunk keeps for its next lines when it is emptied.
  size_t room() const { return out.capacity() + err.capacity() + lines.capacity() * sizeof(Line); }
  // Empties the chunk for the next lines, keeping the room of its output.
  void Clear() {
    lines.clear();
    input_bytes = 0;
    out.clear();
    err.clear();
    isolates = 0;
    done = false;
  }
};

// How the input stands after a chunk.
enum class InputLeft { kMore, kEnded, kFailed };

// Reads up to kChunkLines lines into chunk, each through text (whose room serves them all).
// After kEnded or kFailed the input is not to be read again.
InputLeft ReadChunk(IsolateInput& input, const IdentifyHooks& hooks, std::string* text,
                    Chunk* chunk) {
  while (chunk->lines.size() < kChunkLines && chunk->input_bytes < kChunkBytes) {
    const LineRead read = input.NextLine(text);
    if (read == LineRead::kEnd) return InputLeft::kEnded;
    if (read == LineRead::kError) return InputLeft::kFailed;
    hooks.take_room(ChunkRoom::kLine);
    // A copy of the line's own length: the chunk holds no more room than its input.
    chunk->lines.push_back(Chunk::Line{read, &input.name(), input.line_number(), *text});
    chunk->input_bytes += text->size();
  }
  return InputLeft::kMore;
}

// What one thread needs to score chunks: its own writer, and the shared scorer.
class ChunkScorer {
 public:
  ChunkScorer(const GroupDatabase& database, Edition edition, OutputFormat format,
              const RecordContext& context, const IsolateScorer& scorer, const IdentifyHooks& hooks)
      : test_count_(database.test_count),
        writer_(MakeIsolateWriter(format, database, edition, context)),
        scorer_(scorer),
        thresholds_(context.thresholds),
        hooks_(hooks) {}

  // The chunk's isolates, parted from one another by the writer's separator; the one before
  // the chunk's first comes from whoever writes the chunks out.
  void Score(Chunk* chunk) {
    Isolate isolate;
    std::string fault;
    for (const Chunk::Line& line : chunk->lines) {
      LineKind kind = LineKind::kFault;
      if (line.read == LineRead::kTooLong) {
        fault = "line longer than " + std::to_string(kLongestIsolateLine) + " bytes";
      } else {
        kind = ReadIsolateLine(line.text, test_count_, &isolate, &fault);
      }
      if (kind == LineKind::kFault) {
        // The file's name is the user's: the terminal sees no control character of it.
        chunk->err +=
            SafeText(*line.file) + ":" + std::to_string(line.number) + ": " + fault + "\n";
      } else if (kind == LineKind::kIsolate) {
        hooks_.take_room(ChunkRoom::kRecord);
        if (chunk->isolates > 0) chunk->out += writer_->Separator();
        writer_->Write(isolate, Identify(scorer_, isolate.results, thresholds_), &chunk->out);
        ++chunk->isolates;
      }
    }
  }

  std::string Header() const { return writer_->Header(); }
  std::string Separator() const { return std::string(writer_->Separator()); }

 private:
  const int test_count_;
  const std::unique_ptr<IsolateWriter> writer_;
  const IsolateScorer& scorer_;
  const VerdictThresholds thresholds_;
  const IdentifyHooks& hooks_;
};

// The chunks of --jobs between reading and writing, in input order, and what the threads know
// of them. Every member is guarded by mutex.
struct Window {
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::unique_ptr<Chunk>> chunks;
  size_t next_to_score = 0;  // index into chunks
  size_t bytes = 0;          // the chunks' input, and the output of those scored
  bool input_over = false;
  bool stop = false;
  std::exception_ptr failure;  // what ended a scoring thread
};

// The scoring threads of a window. However the scoring ends, an exception included, they are
// told to stop and joined before the window goes: a std::thread destroyed while it can still
// be joined would end the program.
class ScoringThreads {
 public:
  explicit ScoringThreads(Window& window) : window_(window) {}
  ~ScoringThreads() { StopAndJoin(); }
  ScoringThreads(const ScoringThreads&) = delete;
  ScoringThreads& operator=(const ScoringThreads&) = delete;

  // Starts up to count threads that run work: as many as the system gives.
  void Start(int count, const IdentifyHooks& hooks, const std::function<void()>& work) {
    threads_.reserve(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) {
      try {
        threads_.push_back(hooks.start_thread(work));
      } catch (const std::system_error&) {
        break;  // those that started score without it
      }
    }
  }
  size_t count() const { return threads_.size(); }

  void StopAndJoin() {
    {
      std::lock_guard<std::mutex> lock(window_.mutex);
      window_.stop = true;
    }
    window_.changed.notify_all();
    for (std::thread& thread : threads_) {
      if (thread.joinable()) thread.join();
    }
    threads_.clear();
  }

 private:
  Window& window_;
  std::vector<std::thread> threads_;
};

// Chunks already written, kept with the room of their output for the chunks to come: an output
// of a few hundred kilobytes would otherwise be mapped and unmapped for every chunk, which costs
// every thread of the process. They keep kSpareRoomBytes at most; a chunk beyond is freed.
class SpareChunks {
 public:
  explicit SpareChunks(const IdentifyHooks& hooks) : hooks_(hooks) {}

  // An empty chunk: one kept, or a new one.
  std::unique_ptr<Chunk> Take() {
    hooks_.take_room(ChunkRoom::kChunk);
    if (chunks_.empty()) return std::make_unique<Chunk>();
    std::unique_ptr<Chunk> chunk = std::move(chunks_.back());
    chunks_.pop_back();
    room_ -= chunk->room();
    chunk->Clear();
    return chunk;
  }
  void Keep(std::unique_ptr<Chunk> chunk) {
    const size_t room = chunk->room();
    if (room_ + room > kSpareRoomBytes) return;
    chunks_.push_back(std::move(chunk));
    room_ += room;
  }

 private:
  const IdentifyHooks& hooks_;
  std::vector<std::unique_ptr<Chunk>> chunks_;
  size_t room_ = 0;
};

// Writes text to file; false when the write failed.
bool Put(std::FILE* file, const std::string& text) {
  if (!text.empty()) std::fwrite(text.data(), 1, text.size(), file);
  return !std::ferror(file);
}

}  // namespace

int IdentifyIsolates(const GroupDatabase& database, Edition edition, OutputFormat format,
                     const RecordContext& context, IsolateInput& input, std::FILE* out,
                     std::FILE* err, int jobs, const IdentifyHooks& hooks) {
  const IsolateScorer scorer(database, edition);
  ChunkScorer own(database, edition, format, context, scorer, hooks);
  InputLeft left = InputLeft::kMore;
  bool skipped = false;
  bool write_failed = !Put(out, own.Header());
  long isolates_written = 0;
  std::string text;  // each line as it is read

  // The chunk that comes next in the output goes out: its messages, then its isolates.
  const std::string separator = own.Separator();
  auto write_chunk = [&](const Chunk& chunk) {
    Put(err, chunk.err);
    skipped = skipped || !chunk.err.empty();
    if (isolates_written > 0 && chunk.isolates > 0) write_failed = !Put(out, separator);
    write_failed = write_failed || !Put(out, chunk.out);
    isolates_written += chunk.isolates;
  };
  // This thread alone reads, scores and writes one chunk after another.
  auto score_alone = [&] {
    hooks.take_room(ChunkRoom::kChunk);
    Chunk chunk;
    while (!write_failed && left == InputLeft::kMore) {
      chunk.Clear();
      left = ReadChunk(input, hooks, &text, &chunk);
      if (chunk.lines.empty()) break;
      own.Score(&chunk);
      write_chunk(chunk);
    }
  };

  if (jobs <= 1) {
    score_alone();
  } else {
    // A window of chunks in input order: this thread reads them in at the back, any scoring
    // thread scores the first not yet taken, and the front goes out when it is done. What the
    // window holds is bounded, whatever the length of the input and the number of threads.
    Window window;
    auto work = [&] {
      try {
        ChunkScorer mine(database, edition, format, context, scorer, hooks);
        std::unique_lock<std::mutex> lock(window.mutex);
        for (;;) {
          window.changed.wait(lock, [&] {
            return window.stop || window.input_over || window.next_to_score < window.chunks.size();
          });
          if (window.stop || window.next_to_score >= window.chunks.size()) return;
          Chunk* chunk = window.chunks[window.next_to_score++].get();
          lock.unlock();
          mine.Score(chunk);
          lock.lock();
          chunk->done = true;
          window.bytes += chunk->out.size() + chunk->err.size();
          window.changed.notify_all();
        }
      } catch (...) {
        // What ended the scoring, room that could not be had above all: the writing thread
        // stops every thread and throws it on.
        std::lock_guard<std::mutex> lock(window.mutex);
        if (!window.failure) window.failure = std::current_exception();
        window.stop = true;
        window.changed.notify_all();
      }
    };
    ScoringThreads threads(window);
    threads.Start(jobs, hooks, work);
    if (threads.count() == 0) {
      score_alone();
    } else {
      const size_t most_chunks = 4 * threads.count();
      SpareChunks spare(hooks);
      std::unique_lock<std::mutex> lock(window.mutex);
      while (!write_failed && !window.failure) {
        const bool room = window.chunks.empty() || (window.chunks.size() < most_chunks &&
                                                    window.bytes + kLargestChunk <= kWindowBytes);
        if (!window.input_over && room) {
          lock.unlock();
          std::unique_ptr<Chunk> chunk = spare.Take();
          left = ReadChunk(input, hooks, &text, chunk.get());
          lock.lock();
          window.bytes += chunk->input_bytes;
          if (!chunk->lines.empty()) window.chunks.push_back(std::move(chunk));
          window.input_over = left != InputLeft::kMore;
          window.changed.notify_all();
          continue;
        }
        if (window.chunks.empty()) break;
        window.changed.wait(lock, [&] { return window.failure || window.chunks.front()->done; });
        if (window.failure) break;
        std::unique_ptr<Chunk> front = std::move(window.chunks.front());
        window.chunks.pop_front();
        --window.next_to_score;
        window.bytes -= front->input_bytes + front->out.size() + front->err.size();
        lock.unlock();
        front->lines.clear();  // only its output is needed now
        write_chunk(*front);
        spare.Keep(std::move(front));
        lock.lock();
      }
      lock.unlock();
      threads.StopAndJoin();
      if (window.failure) std::rethrow_exception(window.failure);
    }
  }
  if (write_failed) return ToInt(ExitStatus::kFailure);
  if (left == InputLeft::kFailed) {
    std::fprintf(err, "%s: File cannot be read: %s (%s)\n", ProgramName(edition),
                 SafeText(input.name()).c_str(), input.error_text().c_str());
    return ToInt(ExitStatus::kDatabaseFile);
  }
  return ToInt(skipped ? ExitStatus::kFailure : ExitStatus::kSuccess);
}

}  // namespace talvorx
