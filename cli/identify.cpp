#include "cli/identify.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "cli/chunk_window.h"
#include "cli/isolate_chunk.h"
#include "cli/isolate_writer.h"
#include "ident/identification.h"
#include "ident/isolate_lines.h"
#include "ident/next_tests.h"
#include "ident/score.h"
#include "run/run_end.h"
#include "text/utf8.h"

namespace talvorx {

namespace {

// Lines read at a time: enough to keep a thread busy for a few milliseconds. A chunk also ends
// once it holds kChunkBytes, so that the window of chunks stays small however long the lines.
constexpr size_t kChunkLines = 256;
constexpr size_t kChunkBytes = size_t{1} << 20;

// The window of --jobs holds at most 64 MiB of input and scored output, whatever the number of
// threads, and its written chunks keep 16 MiB for the chunks to come.
constexpr ChunkWindowLimits kWindowLimits{
    .most_bytes = size_t{64} << 20,
    // A chunk ends with the line that takes it to kChunkBytes, and a line holds at most
    // kLongestIsolateLine.
    .largest_chunk = kChunkBytes - 1 + kLongestIsolateLine,
    .chunks_per_thread = 4,
    .spare_room = size_t{16} << 20,
};

// Reads the input into chunks, each line through one text whose room serves them all.
class ChunkReader {
 public:
  ChunkReader(IsolateInput& input, const IdentifyHooks& hooks) : input_(input), hooks_(hooks) {}

  // Reads up to kChunkLines lines into chunk; false once the input has no more, because it
  // ended or could not be read on (failed()). The input is not read again after that.
  bool Read(IsolateChunk* chunk) {
    while (chunk->lines.size() < kChunkLines && chunk->input_bytes < kChunkBytes) {
      const LineRead read = input_.NextLine(&text_);
      if (read == LineRead::kEnd || read == LineRead::kError) {
        more_ = false;
        failed_ = read == LineRead::kError;
        return false;
      }
      hooks_.take_room(ChunkRoom::kLine);
      // A copy of the line's own length: the chunk holds no more room than its input.
      chunk->lines.push_back(IsolateChunk::Line{read, &input_.name(), input_.line_number(), text_});
      chunk->input_bytes += text_.size();
    }
    return true;
  }

  bool more() const { return more_; }
  bool failed() const { return failed_; }

 private:
  IsolateInput& input_;
  const IdentifyHooks& hooks_;
  std::string text_;  // each line as it is read
  bool more_ = true;
  bool failed_ = false;
};

// What one thread needs to score chunks: its own writer, and the shared scorer.
class ChunkScorer {
 public:
  ChunkScorer(const GroupDatabase& database, Edition edition, OutputFormat format,
              const RecordContext& context, const IsolateScorer& scorer,
              const NextTestRanker& ranker, const IdentifyHooks& hooks)
      : test_count_(database.test_count),
        writer_(MakeIsolateWriter(format, database, edition, context)),
        scorer_(scorer),
        ranker_(ranker),
        thresholds_(context.thresholds),
        next_tests_(context.next_tests),
        hooks_(hooks) {}

  // The chunk's isolates, parted from one another by the writer's separator; the one before
  // the chunk's first comes from whoever writes the chunks out.
  void Score(IsolateChunk* chunk) {
    Isolate isolate;
    std::string fault;
    for (const IsolateChunk::Line& line : chunk->lines) {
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
        Identification identification = Identify(scorer_, isolate.results, thresholds_);
        if (next_tests_ > 0) {
          identification.next_tests = ranker_.Rank(scorer_, isolate.results, next_tests_);
        }
        writer_->Write(isolate, identification, &chunk->out);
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
  const NextTestRanker& ranker_;
  const VerdictThresholds thresholds_;
  const int next_tests_;
  const IdentifyHooks& hooks_;
};

// Writes the scored chunks in input order: each chunk's messages to err, then its isolates to
// out, parted from those before by the isolate writer's separator.
class ChunkWriter {
 public:
  ChunkWriter(std::FILE* out, std::FILE* err, std::string separator)
      : out_(out), err_(err), separator_(std::move(separator)) {}

  void WriteHeader(const std::string& header) { failed_ = !Put(out_, header); }
  void Write(const IsolateChunk& chunk) {
    Put(err_, chunk.err);
    skipped_ = skipped_ || !chunk.err.empty();
    if (isolates_written_ > 0 && chunk.isolates > 0) failed_ = !Put(out_, separator_);
    failed_ = failed_ || !Put(out_, chunk.out);
    isolates_written_ += chunk.isolates;
  }

  // A write to out failed: nothing more is to be written.
  bool failed() const { return failed_; }
  // A line was skipped.
  bool skipped() const { return skipped_; }

 private:
  // Writes text to file; false when the write failed.
  static bool Put(std::FILE* file, const std::string& text) {
    if (!text.empty()) std::fwrite(text.data(), 1, text.size(), file);
    return !std::ferror(file);
  }

  std::FILE* const out_;
  std::FILE* const err_;
  const std::string separator_;
  bool failed_ = false;
  bool skipped_ = false;
  long isolates_written_ = 0;
};

// This thread alone reads, scores and writes one chunk after another.
void ScoreAlone(ChunkScorer& scorer, ChunkReader& reader, ChunkWriter& writer,
                const IdentifyHooks& hooks) {
  hooks.take_room(ChunkRoom::kChunk);
  IsolateChunk chunk;
  while (!writer.failed() && reader.more()) {
    chunk.Clear();
    reader.Read(&chunk);
    if (chunk.lines.empty()) break;
    scorer.Score(&chunk);
    writer.Write(chunk);
  }
}

// Up to jobs threads, each with a ChunkScorer that make_scorer makes, score the chunks that this
// thread reads into a window and writes out of it in input order. False, with nothing read, when no
// thread could be started. What ended a scoring thread is thrown once every thread has ended.
bool ScoreInWindow(int jobs, const std::function<std::unique_ptr<ChunkScorer>()>& make_scorer,
                   ChunkReader& reader, ChunkWriter& writer, const IdentifyHooks& hooks) {
  ChunkWindow window(kWindowLimits, hooks);
  const size_t threads = window.StartScoring(jobs, [&] {
    const std::unique_ptr<ChunkScorer> scorer = make_scorer();
    window.ScoreEach([&](IsolateChunk& chunk) { scorer->Score(&chunk); });
  });
  if (threads == 0) return false;
  while (!writer.failed()) {
    const ChunkWindow::Turn turn = window.NextTurn();
    if (turn == ChunkWindow::Turn::kEnd) break;
    if (turn == ChunkWindow::Turn::kRead) {
      std::unique_ptr<IsolateChunk> chunk = window.EmptyChunk();
      const bool more = reader.Read(chunk.get());
      window.Add(std::move(chunk), !more);
    } else {
      std::unique_ptr<IsolateChunk> chunk = window.TakeFirst();
      writer.Write(*chunk);
      window.Recycle(std::move(chunk));
    }
  }
  window.StopScoring();
  return true;
}

}  // namespace

int IdentifyIsolates(const GroupDatabase& database, Edition edition, OutputFormat format,
                     const RecordContext& context, IsolateInput& input, std::FILE* out,
                     std::FILE* err, int jobs, const IdentifyHooks& hooks) {
  const IsolateScorer scorer(database, edition, context.prior_log_weights);
  // The ranker's tables are made only when the next tests are asked for.
  const NextTestRanker ranker(context.next_tests > 0 ? database : GroupDatabase{});
  // Every thread that scores has a ChunkScorer of its own.
  const auto make_scorer = [&] {
    return std::make_unique<ChunkScorer>(database, edition, format, context, scorer, ranker, hooks);
  };
  const std::unique_ptr<ChunkScorer> own = make_scorer();
  ChunkReader reader(input, hooks);
  ChunkWriter writer(out, err, own->Separator());
  writer.WriteHeader(own->Header());
  if (writer.failed()) return ToInt(ExitStatus::kFailure);
  if (jobs <= 1 || !ScoreInWindow(jobs, make_scorer, reader, writer, hooks)) {
    ScoreAlone(*own, reader, writer, hooks);
  }
  if (writer.failed()) return ToInt(ExitStatus::kFailure);
  if (reader.failed()) {
    std::fprintf(err, "%s: File cannot be read: %s (%s)\n", ProgramName(edition),
                 SafeText(input.name()).c_str(), input.error_text().c_str());
    return ToInt(ExitStatus::kDatabaseFile);
  }
  return ToInt(writer.skipped() ? ExitStatus::kFailure : ExitStatus::kSuccess);
}

}  // namespace talvorx
