#include "cli/identify.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <system_error>
#include <thread>

#include "db/loader.h"

namespace talvorx {
namespace {

// Three species over four tests.
GroupDatabase Database() {
  DatabaseItems items;
  items.species_names = {"Alpha", "Beta", "Gamma"};
  items.test_names = {"T1", "T2", "T3", "T4"};
  items.values = {9.9f, 0.1f, 5.0f, 2.5f, 7.5f, 0.01f, 9.99f, 6.0f, 0.5f, 9.0f, 1.0f, 8.5f};
  return BuildGroupDatabase(items, 3, 4, std::string(kPadBlankCount, ' '));
}

// 3,000 isolates, a dozen chunks, with a line that does not fit now and then.
std::string Isolates() {
  const char* const results[] = {"++-+", "0000", "-+-0", "+ + - -", "--++"};
  std::string text;
  for (int k = 0; k < 3000; ++k) {
    text += 'S';
    text += std::to_string(k);
    text += ',';
    text += results[k % 5];
    text += '\n';
    if (k % 701 == 0) text += "no comma\n";
  }
  return text;
}

struct Identified {
  int status = -1;
  bool out_of_room = false;  // std::bad_alloc came out
  std::string out;
  std::string err;
};

Identified Identify(OutputFormat format, int jobs, const IdentifyHooks& hooks = {}) {
  static const GroupDatabase database = Database();
  static const std::string isolates = Isolates();
  IsolateInput input({IsolateSource{"in", -1, false, isolates}});
  char* out_bytes = nullptr;
  size_t out_size = 0;
  char* err_bytes = nullptr;
  size_t err_size = 0;
  std::FILE* out = open_memstream(&out_bytes, &out_size);
  std::FILE* err = open_memstream(&err_bytes, &err_size);
  Identified run;
  try {
    run.status = IdentifyIsolates(database, Edition::kTalvorx2, format, RecordContext{}, input, out,
                                  err, jobs, hooks);
  } catch (const std::bad_alloc&) {
    run.out_of_room = true;
  }
  std::fclose(out);
  std::fclose(err);
  run.out.assign(out_bytes, out_size);
  run.err.assign(err_bytes, err_size);
  std::free(out_bytes);
  std::free(err_bytes);
  return run;
}

// Starts the first `startable` threads as std::thread does and refuses the rest as a system out
// of threads does; counts the threads still running.
class ThreadStarter {
 public:
  explicit ThreadStarter(int startable) : startable_(startable) {}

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
  int started() const { return started_; }
  int running() const { return running_; }

 private:
  const int startable_;
  std::atomic<int> started_{0};
  std::atomic<int> running_{0};
};

// Refuses the at-th room of one kind, as an allocator out of memory does (never when at is 0),
// and notes the threads that took room for records.
class RoomGiver {
 public:
  RoomGiver(ChunkRoom refused, long at) : refused_(refused), at_(at) {}

  void Take(ChunkRoom room) {
    if (room == ChunkRoom::kRecord) {
      std::lock_guard<std::mutex> lock(mutex_);
      record_threads_.insert(std::this_thread::get_id());
    }
    if (room == refused_ && ++calls_ == at_) throw std::bad_alloc();
  }
  std::set<std::thread::id> record_threads() {
    std::lock_guard<std::mutex> lock(mutex_);
    return record_threads_;
  }

 private:
  const ChunkRoom refused_;
  const long at_;
  std::atomic<long> calls_{0};
  std::mutex mutex_;
  std::set<std::thread::id> record_threads_;
};

IdentifyHooks HooksOf(ThreadStarter& threads, RoomGiver& room) {
  IdentifyHooks hooks;
  hooks.start_thread = [&threads](std::function<void()> work) {
    return threads.Start(std::move(work));
  };
  hooks.take_room = [&room](ChunkRoom kind) { room.Take(kind); };
  return hooks;
}

// Room refused to any thread, the reading one or a scoring one, part-way through: the room
// that could not be had comes out once every thread has ended, and the output is the start of
// that of one thread, whole json records (one a line) and nothing after them.
TEST(IdentifyIsolatesTest, RoomRefusedPartWayEndsEveryThreadAfterWholeRecords) {
  struct Case {
    int jobs;
    ChunkRoom refused;
    long at;  // the refused room, counted from 1 among those of its kind
  };
  const Case cases[] = {
      {4, ChunkRoom::kRecord, 1},    {4, ChunkRoom::kRecord, 1100}, {8, ChunkRoom::kRecord, 2999},
      {2, ChunkRoom::kRecord, 600},  {4, ChunkRoom::kLine, 1},      {4, ChunkRoom::kLine, 1500},
      {16, ChunkRoom::kLine, 3004},  {4, ChunkRoom::kChunk, 1},     {4, ChunkRoom::kChunk, 5},
      {1, ChunkRoom::kRecord, 1100}, {1, ChunkRoom::kLine, 1500},
  };
  const Identified whole = Identify(OutputFormat::kJson, 1);
  ASSERT_EQ(whole.status, 1);
  for (const Case& c : cases) {
    const std::string name = "--jobs " + std::to_string(c.jobs) + ", room " +
                             std::to_string(static_cast<int>(c.refused)) + " refused at " +
                             std::to_string(c.at);
    ThreadStarter threads(c.jobs);
    RoomGiver room(c.refused, c.at);
    const Identified run = Identify(OutputFormat::kJson, c.jobs, HooksOf(threads, room));
    EXPECT_TRUE(run.out_of_room) << name;
    EXPECT_EQ(threads.running(), 0) << name << ": every thread ended";
    EXPECT_LT(run.out.size(), whole.out.size()) << name;
    EXPECT_TRUE(whole.out.compare(0, run.out.size(), run.out) == 0) << name;
    EXPECT_TRUE(run.out.empty() || run.out.back() == '\n') << name << ": a record is torn";
    EXPECT_TRUE(whole.err.compare(0, run.err.size(), run.err) == 0) << name;
  }
}

// Threads that cannot be started leave the scoring to those that were, or to the calling
// thread when none was: the same bytes in every format.
TEST(IdentifyIsolatesTest, FewerThreadsThanAskedGiveTheSameOutput) {
  struct Case {
    int jobs;
    int startable;
  };
  const Case cases[] = {{4, 0}, {4, 1}, {4, 3}, {16, 2}, {2, 2}};
  for (const OutputFormat format :
       {OutputFormat::kReport, OutputFormat::kCsv, OutputFormat::kJson}) {
    const Identified one = Identify(format, 1);
    ASSERT_EQ(one.status, 1);
    for (const Case& c : cases) {
      const std::string name = "format " + std::to_string(static_cast<int>(format)) + ", --jobs " +
                               std::to_string(c.jobs) + " of which " + std::to_string(c.startable) +
                               " start";
      ThreadStarter threads(c.startable);
      RoomGiver room(ChunkRoom::kRecord, 0);
      const Identified many = Identify(format, c.jobs, HooksOf(threads, room));
      EXPECT_FALSE(many.out_of_room) << name;
      EXPECT_EQ(many.status, one.status) << name;
      EXPECT_TRUE(many.out == one.out) << name;
      EXPECT_EQ(many.err, one.err) << name;
      EXPECT_EQ(threads.running(), 0) << name;
      // Who scored: this thread alone, or only threads that were started.
      const std::set<std::thread::id> scorers = room.record_threads();
      if (c.startable == 0) {
        EXPECT_EQ(scorers, std::set<std::thread::id>{std::this_thread::get_id()}) << name;
      } else {
        EXPECT_EQ(scorers.count(std::this_thread::get_id()), 0u) << name;
        EXPECT_LE(scorers.size(), static_cast<size_t>(c.startable)) << name;
      }
    }
  }
}

}  // namespace
}  // namespace talvorx
