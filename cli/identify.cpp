#include "cli/identify.h"

#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cli/isolate_writer.h"
#include "ident/identification.h"
#include "ident/isolate_lines.h"
#include "ident/score.h"
#include "run/run_end.h"

namespace talvorx {

namespace {

// Lines read at a time: enough to keep a thread busy for a few milliseconds. A chunk also ends
// once it holds kChunkBytes, so that the window of chunks stays small however long the lines.
constexpr size_t kChunkLines = 256;
constexpr size_t kChunkBytes = size_t{1} << 20;

// Lines of the input, read in order, and what scoring them gave.
struct Chunk {
  struct Line {
    LineRead read = LineRead::kLine;
    const std::string* file = nullptr;
    int number = 0;
    std::string text;
  };
  std::vector<Line> lines;
  // Set by whoever scores the chunk.
  std::string out;
  std::string err;    // a line for each line skipped
  long isolates = 0;  // isolates written to out
  bool done = false;

  // Empties the chunk for the next lines, keeping the room of its output.
  void Clear() {
    lines.clear();
    out.clear();
    err.clear();
    isolates = 0;
    done = false;
  }
};

// Reads up to kChunkLines lines into chunk; false when the input had already ended or failed.
bool ReadChunk(IsolateInput& input, Chunk* chunk, bool* read_failed) {
  Chunk::Line line;
  size_t bytes = 0;
  while (chunk->lines.size() < kChunkLines && bytes < kChunkBytes) {
    line.read = input.NextLine(&line.text);
    if (line.read == LineRead::kEnd) break;
    if (line.read == LineRead::kError) {
      *read_failed = true;
      break;
    }
    line.file = &input.name();
    line.number = input.line_number();
    bytes += line.text.size();
    chunk->lines.push_back(std::move(line));
  }
  return !chunk->lines.empty();
}

// What one thread needs to score chunks: its own writer, and the shared scorer.
class ChunkScorer {
 public:
  ChunkScorer(const GroupDatabase& database, Edition edition, OutputFormat format,
              const RecordContext& context, const IsolateScorer& scorer)
      : test_count_(database.test_count),
        writer_(MakeIsolateWriter(format, database, edition, context)),
        scorer_(scorer),
        thresholds_(context.thresholds) {}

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
        chunk->err += *line.file + ":" + std::to_string(line.number) + ": " + fault + "\n";
      } else if (kind == LineKind::kIsolate) {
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
};

// Writes text to file; false when the write failed.
bool Put(std::FILE* file, const std::string& text) {
  if (!text.empty()) std::fwrite(text.data(), 1, text.size(), file);
  return !std::ferror(file);
}

}  // namespace

int IdentifyIsolates(const GroupDatabase& database, Edition edition, OutputFormat format,
                     const RecordContext& context, IsolateInput& input, std::FILE* out,
                     std::FILE* err, int jobs) {
  const IsolateScorer scorer(database, edition);
  ChunkScorer own(database, edition, format, context, scorer);
  bool read_failed = false;
  bool skipped = false;
  bool write_failed = !Put(out, own.Header());
  long isolates_written = 0;

  // The chunk that comes next in the output goes out: its messages, then its isolates.
  const std::string separator = own.Separator();
  auto write_chunk = [&](Chunk& chunk) {
    Put(err, chunk.err);
    skipped = skipped || !chunk.err.empty();
    if (isolates_written > 0 && chunk.isolates > 0) write_failed = !Put(out, separator);
    write_failed = write_failed || !Put(out, chunk.out);
    isolates_written += chunk.isolates;
  };

  if (jobs <= 1) {
    Chunk chunk;
    while (!write_failed) {
      chunk.Clear();
      if (!ReadChunk(input, &chunk, &read_failed)) break;
      own.Score(&chunk);
      write_chunk(chunk);
      if (read_failed) break;
    }
  } else {
    // A window of chunks in input order: the reading thread adds them at the back, any thread
    // scores the first not yet taken, and the front goes out when it is done. Memory stays
    // within the window, whatever the length of the input.
    const size_t window = 4 * static_cast<size_t>(jobs);
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::unique_ptr<Chunk>> chunks;
    size_t next_to_score = 0;  // index into chunks
    bool input_over = false;
    bool stop = false;
    auto work = [&] {
      ChunkScorer mine(database, edition, format, context, scorer);
      std::unique_lock<std::mutex> lock(mutex);
      for (;;) {
        changed.wait(lock, [&] { return stop || next_to_score < chunks.size() || input_over; });
        if (stop || (next_to_score >= chunks.size() && input_over)) return;
        Chunk* chunk = chunks[next_to_score++].get();
        lock.unlock();
        mine.Score(chunk);
        lock.lock();
        chunk->done = true;
        changed.notify_all();
      }
    };
    std::vector<std::thread> threads;
    for (int k = 0; k < jobs; ++k) threads.emplace_back(work);
    // Chunks written out, kept with their room for the chunks to come: an output of a few
    // hundred kilobytes would otherwise be mapped and unmapped for every chunk, which costs
    // every thread of the process.
    std::vector<std::unique_ptr<Chunk>> spare;
    std::unique_lock<std::mutex> lock(mutex);
    while (!write_failed) {
      if (!input_over && chunks.size() < window) {
        lock.unlock();
        std::unique_ptr<Chunk> chunk;
        if (spare.empty()) {
          chunk = std::make_unique<Chunk>();
        } else {
          chunk = std::move(spare.back());
          spare.pop_back();
          chunk->Clear();
        }
        const bool any = ReadChunk(input, chunk.get(), &read_failed);
        lock.lock();
        if (any) chunks.push_back(std::move(chunk));
        if (!any || read_failed) input_over = true;
        changed.notify_all();
        continue;
      }
      if (chunks.empty()) break;
      changed.wait(lock, [&] { return chunks.front()->done; });
      std::unique_ptr<Chunk> front = std::move(chunks.front());
      chunks.pop_front();
      --next_to_score;
      lock.unlock();
      write_chunk(*front);
      spare.push_back(std::move(front));
      lock.lock();
    }
    stop = true;
    changed.notify_all();
    lock.unlock();
    for (std::thread& thread : threads) thread.join();
  }
  if (write_failed) return ToInt(ExitStatus::kFailure);
  if (read_failed) {
    std::fprintf(err, "%s: File cannot be read: %s (%s)\n", ProgramName(edition),
                 input.name().c_str(), std::strerror(input.error()));
    return ToInt(ExitStatus::kDatabaseFile);
  }
  return ToInt(skipped ? ExitStatus::kFailure : ExitStatus::kSuccess);
}

}  // namespace talvorx
