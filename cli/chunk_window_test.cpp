#include "cli/chunk_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace talvorx {
namespace {

// Limits that no test below reaches unless it means to.
constexpr ChunkWindowLimits kRoomy{
    .most_bytes = size_t{1} << 30, .largest_chunk = 1, .chunks_per_thread = 64, .spare_room = 0};

// A chunk of one line, known by its number, whose input counts input_bytes.
std::unique_ptr<IsolateChunk> ChunkNumbered(int number, size_t input_bytes = 1) {
  auto chunk = std::make_unique<IsolateChunk>();
  chunk->lines.push_back(IsolateChunk::Line{LineRead::kLine, nullptr, number, "S,+-"});
  chunk->input_bytes = input_bytes;
  return chunk;
}

int NumberOf(const IsolateChunk& chunk) { return chunk.lines.front().number; }

// Starts the first `startable` threads as std::thread does and refuses the rest as a system out
// of threads does; counts the threads still running.
class ThreadStarter {
 public:
  explicit ThreadStarter(int startable) : startable_(startable) {
    hooks_.start_thread = [this](std::function<void()> work) { return Start(std::move(work)); };
  }

  const IdentifyHooks& hooks() const { return hooks_; }
  int running() const { return running_; }

 private:
  std::thread Start(std::function<void()> work) {
    if (started_ == startable_) {
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    }
    ++started_;
    ++running_;
    return std::thread([this, work = std::move(work)] {
      work();
      --running_;
    });
  }

  const int startable_;
  int started_ = 0;
  std::atomic<int> running_{0};
  IdentifyHooks hooks_;
};

// Chunks scored in a given order, whatever order the threads took them in: the scoring of
// each waits until those before it in the order are scored.
class ScoringOrder {
 public:
  explicit ScoringOrder(std::vector<int> order) : order_(std::move(order)) {}

  void Score(IsolateChunk& chunk) {
    const int number = NumberOf(chunk);
    const size_t place = std::find(order_.begin(), order_.end(), number) - order_.begin();
    std::unique_lock<std::mutex> lock(mutex_);
    scored_changed_.wait(lock, [&] { return scored_ == place; });
    chunk.out = "isolate " + std::to_string(number) + "\n";
    ++scored_;
    scored_changed_.notify_all();
  }

 private:
  const std::vector<int> order_;
  std::mutex mutex_;
  std::condition_variable scored_changed_;
  size_t scored_ = 0;
};

// As many threads as chunks, each chunk scored in its turn of the order: the chunks go out in
// the order they came in, each only once it was scored.
TEST(ChunkWindowTest, ChunksGoOutInInputOrderWhateverOrderTheyAreScoredIn) {
  const std::vector<std::vector<int>> orders = {
      {3, 2, 1, 0}, {1, 3, 0, 2}, {2, 0, 3, 1}, {0, 1, 2, 3}, {4, 0, 5, 1, 3, 2}};
  for (const std::vector<int>& order : orders) {
    const int count = static_cast<int>(order.size());
    ScoringOrder scoring(order);
    ChunkWindow window(kRoomy, IdentifyHooks{});
    ASSERT_EQ(
        window.StartScoring(
            count, [&] { window.ScoreEach([&](IsolateChunk& chunk) { scoring.Score(chunk); }); }),
        static_cast<size_t>(count));
    int added = 0;
    std::vector<std::string> written;
    for (ChunkWindow::Turn turn = window.NextTurn(); turn != ChunkWindow::Turn::kEnd;
         turn = window.NextTurn()) {
      if (turn == ChunkWindow::Turn::kRead) {
        window.Add(ChunkNumbered(added), added + 1 == count);
        ++added;
      } else {
        std::unique_ptr<IsolateChunk> chunk = window.TakeFirst();
        written.push_back(chunk->out);
        window.Recycle(std::move(chunk));
      }
    }
    window.StopScoring();
    std::vector<std::string> expected;
    for (int k = 0; k < count; ++k) expected.push_back("isolate " + std::to_string(k) + "\n");
    EXPECT_EQ(written, expected) << "scored in the order " << ::testing::PrintToString(order);
  }
}

// The chunks between reading and writing: a chunk is let in while their input leaves room for
// the largest chunk, and while they are fewer than their bound for the threads that started;
// the first is let in whatever it holds. Nothing is scored into output here, so the room
// depends on the chunks let in alone.
TEST(ChunkWindowTest, ChunksAreLetInWhileTheWindowHasRoomForTheLargest) {
  struct Case {
    const char* name;
    ChunkWindowLimits limits;
    int threads_asked;
    int threads_startable;
    size_t input_bytes;  // of each chunk
    int let_in;          // before the window waits for the first chunk to be written
  };
  const Case cases[] = {
      {"30 + 30 + 30 leave less than 40", {100, 40, 64, 0}, 1, 1, 30, 3},
      {"20 x 3 + 40 fills the window exactly", {100, 40, 64, 0}, 1, 1, 20, 4},
      {"a first chunk larger than the window", {100, 40, 64, 0}, 1, 1, 500, 1},
      {"chunks that may be larger than the window", {100, 200, 64, 0}, 1, 1, 1, 1},
      {"two chunks a thread", {size_t{1} << 30, 40, 2, 0}, 1, 1, 1, 2},
      {"two chunks for each of the threads started", {size_t{1} << 30, 40, 2, 0}, 5, 3, 1, 6},
  };
  for (const Case& c : cases) {
    ThreadStarter threads(c.threads_startable);
    ChunkWindow window(c.limits, threads.hooks());
    ASSERT_EQ(window.StartScoring(c.threads_asked, [&] { window.ScoreEach([](IsolateChunk&) {}); }),
              static_cast<size_t>(c.threads_startable))
        << c.name;
    int let_in = 0;
    ChunkWindow::Turn turn = window.NextTurn();
    while (turn == ChunkWindow::Turn::kRead && let_in <= c.let_in) {
      window.Add(ChunkNumbered(let_in, c.input_bytes), false);
      ++let_in;
      turn = window.NextTurn();
    }
    EXPECT_EQ(let_in, c.let_in) << c.name;
    EXPECT_EQ(turn, ChunkWindow::Turn::kWrite) << c.name;
    window.StopScoring();
    EXPECT_EQ(threads.running(), 0) << c.name;
  }
}

// A scored chunk's output counts against the window's room as its input does, until the chunk
// is taken out to be written.
TEST(ChunkWindowTest, ScoredOutputTakesRoomUntilItIsWritten) {
  // The one thread holds each chunk it takes until the test lets it go, and scores chunk 0 into
  // 55 bytes: once it holds chunk 1, chunk 0 is scored and counted.
  std::mutex mutex;
  std::condition_variable changed;
  int holding = -1;
  int let_go = -1;
  auto wait_until_holding = [&](int number) {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return holding == number; });
  };
  auto let_go_of = [&](int number) {
    std::lock_guard<std::mutex> lock(mutex);
    let_go = number;
    changed.notify_all();
  };
  ChunkWindow window({.most_bytes = 100, .largest_chunk = 40, .chunks_per_thread = 64},
                     IdentifyHooks{});
  window.StartScoring(1, [&] {
    window.ScoreEach([&](IsolateChunk& chunk) {
      std::unique_lock<std::mutex> lock(mutex);
      holding = NumberOf(chunk);
      changed.notify_all();
      changed.wait(lock, [&] { return let_go >= NumberOf(chunk); });
      if (NumberOf(chunk) == 0) chunk.out = std::string(55, 'x');
    });
  });
  EXPECT_EQ(window.NextTurn(), ChunkWindow::Turn::kRead);
  window.Add(ChunkNumbered(0, 10), false);
  wait_until_holding(0);
  EXPECT_EQ(window.NextTurn(), ChunkWindow::Turn::kRead);  // 10 + 40 within 100
  window.Add(ChunkNumbered(1, 10), false);
  let_go_of(0);
  wait_until_holding(1);
  // 10 + 10 of input and 55 of output leave less than 40.
  EXPECT_EQ(window.NextTurn(), ChunkWindow::Turn::kWrite);
  EXPECT_EQ(window.TakeFirst()->out.size(), 55u);
  let_go_of(1);
  // Chunk 1's 10 bytes are left, and whatever it is scored into (nothing).
  EXPECT_EQ(window.NextTurn(), ChunkWindow::Turn::kRead);
  window.StopScoring();
}

// Written chunks come back from EmptyChunk emptied, with the room of their output, as long as
// those kept hold no more than the spare room; the room of one taken back is free again.
TEST(ChunkWindowTest, WrittenChunksAreReusedWithinTheSpareRoom) {
  constexpr size_t kOutput = 100000;
  auto written_chunk = [] {
    std::unique_ptr<IsolateChunk> chunk = ChunkNumbered(7, 300);
    chunk->lines.clear();  // as TakeFirst leaves it
    chunk->out.assign(kOutput, 'x');
    chunk->err = "in:3: no comma\n";
    chunk->isolates = 40;
    chunk->done = true;
    return chunk;
  };
  const size_t room = written_chunk()->room();
  int chunks_taken = 0;
  IdentifyHooks hooks;
  hooks.take_room = [&](ChunkRoom kind) {
    if (kind == ChunkRoom::kChunk) ++chunks_taken;
  };
  ChunkWindow window({.spare_room = 2 * room + room / 2}, hooks);
  for (int round = 0; round < 2; ++round) {
    for (int k = 0; k < 3; ++k) window.Recycle(written_chunk());
    int reused = 0;
    for (int k = 0; k < 3; ++k) {
      const std::unique_ptr<IsolateChunk> chunk = window.EmptyChunk();
      EXPECT_TRUE(chunk->lines.empty() && chunk->out.empty() && chunk->err.empty());
      EXPECT_EQ(chunk->input_bytes, 0u);
      EXPECT_EQ(chunk->isolates, 0);
      EXPECT_FALSE(chunk->done);
      if (chunk->out.capacity() >= kOutput) ++reused;
    }
    EXPECT_EQ(reused, 2) << "round " << round;
  }
  EXPECT_EQ(chunks_taken, 6) << "the room of every chunk, new or kept, is told of";
}

// Once the writing has failed the thread that writes stops the window: the scoring threads end,
// though the input is not over, and the window has nothing more to give.
TEST(ChunkWindowTest, StoppingEndsEveryScoringThread) {
  ThreadStarter threads(3);
  ChunkWindow window({.most_bytes = 100, .largest_chunk = 1, .chunks_per_thread = 1},
                     threads.hooks());
  ASSERT_EQ(window.StartScoring(
                3, [&] { window.ScoreEach([](IsolateChunk& chunk) { chunk.out = "scored\n"; }); }),
            3u);
  int added = 0;
  ChunkWindow::Turn turn = window.NextTurn();
  for (; turn == ChunkWindow::Turn::kRead && added < 3; turn = window.NextTurn()) {
    window.Add(ChunkNumbered(added++), false);
  }
  ASSERT_EQ(turn, ChunkWindow::Turn::kWrite);
  EXPECT_EQ(window.TakeFirst()->out, "scored\n");
  window.StopScoring();
  EXPECT_EQ(threads.running(), 0);
  // There is room again and the input is not over, but the window is stopped.
  EXPECT_EQ(window.NextTurn(), ChunkWindow::Turn::kEnd);
}

// What ends a scoring thread, as it scores a chunk or before, ends every other thread and the
// writing: no chunk from the failed one on goes out, and StopScoring throws it on.
TEST(ChunkWindowTest, AFailureInAScoringThreadEndsEveryThread) {
  struct Case {
    const char* name;
    bool before_scoring;  // thrown by the thread before it scores, else as it scores chunk 1
  };
  const Case cases[] = {{"as it scores chunk 1", false}, {"before it scores", true}};
  for (const Case& c : cases) {
    ThreadStarter threads(4);
    std::atomic<bool> thrown{false};
    ChunkWindow window({.most_bytes = 1000, .largest_chunk = 1, .chunks_per_thread = 2},
                       threads.hooks());
    window.StartScoring(4, [&] {
      if (c.before_scoring && !thrown.exchange(true)) throw std::runtime_error("no room");
      window.ScoreEach([&](IsolateChunk& chunk) {
        if (!c.before_scoring && NumberOf(chunk) == 1) throw std::runtime_error("no room");
        chunk.out = std::to_string(NumberOf(chunk));
      });
    });
    int added = 0;
    std::vector<std::string> written;
    // The input never ends, and chunk 1 is never scored in the first case: only the failure
    // ends the turns.
    for (ChunkWindow::Turn turn = window.NextTurn(); turn != ChunkWindow::Turn::kEnd;
         turn = window.NextTurn()) {
      if (turn == ChunkWindow::Turn::kRead) {
        window.Add(ChunkNumbered(added++), false);
      } else {
        written.push_back(window.TakeFirst()->out);
      }
    }
    std::string failure;
    try {
      window.StopScoring();
    } catch (const std::runtime_error& thrown_on) {
      failure = thrown_on.what();
    }
    EXPECT_EQ(failure, "no room") << c.name;
    EXPECT_EQ(threads.running(), 0) << c.name;
    if (!c.before_scoring) {
      EXPECT_TRUE(written.empty() || written == std::vector<std::string>{"0"})
          << c.name << ": " << ::testing::PrintToString(written);
    }
  }
}

}  // namespace
}  // namespace talvorx
