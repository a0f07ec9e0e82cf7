// serve against identify, and serve under slow clients, on a generated 434 x 52 database (the
// shape of row 21).
//
// BM_ServeAgainstIdentify: 10,000 identify requests over keep-alive connections against
// identify --format json over the same 10,000 isolates. The server's processor time is that of
// all its threads while the requests are answered (from /proc/PID/task/*/schedstat), so the
// client's is left out; identify's is its whole run less a run over no isolate (its start and
// the database's loading). Goal: the server's time per request at most 3 times identify's per
// isolate.
//
// BM_SlowClientDelay: the time a normal request takes to be answered while 200 connections each
// send one header byte a second, against the same request with no slow client. Goal: the
// slowest of 40 such requests delayed by less than 100 ms.
#include <benchmark/benchmark.h>
#include <dirent.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "bench/generated_database.h"
#include "bench/generated_isolates.h"
#include "bench/run_figures.h"
#include "tests/http_test_client.h"
#include "tests/scripted_run.h"
#include "tests/served_program.h"

namespace talvorx {
namespace {

constexpr int kRequests = 10000;
constexpr int kConnections = 8;
constexpr int kSlowClients = 200;

// Nanoseconds every thread of the process has spent on a processor so far.
long long ProcessNanoseconds(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  long long total = 0;
  DIR* folder = opendir(tasks.c_str());
  if (folder == nullptr) return 0;
  while (const dirent* entry = readdir(folder)) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream schedstat(tasks + "/" + entry->d_name + "/schedstat");
    long long nanoseconds = 0;
    schedstat >> nanoseconds;
    total += nanoseconds;
  }
  closedir(folder);
  return total;
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
       start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

// The request bodies of the isolate lines "STRAIN,RESULTS".
std::vector<std::string> RequestsOf(const std::vector<std::string>& lines,
                                    const std::string& host) {
  std::vector<std::string> requests;
  for (const std::string& line : lines) {
    const size_t comma = line.rfind(',');
    const nlohmann::json body = {{"database", "files-1"},
                                 {"strain", line.substr(0, comma)},
                                 {"results", line.substr(comma + 1)}};
    requests.push_back(HttpRequest("POST", "/api/identify", host, body.dump()));
  }
  return requests;
}

void BM_ServeAgainstIdentify(benchmark::State& state) {
  const GeneratedDatabase files(434, 52);
  const std::string isolates = GeneratedIsolates(kRequests, 52);
  const std::string isolate_file = files.organism_file() + ".isolates";
  std::ofstream(isolate_file, std::ios::binary) << isolates;
  const std::vector<std::string> database = {"--files", files.organism_file(), files.test_file(),
                                             files.probability_file()};
  ScriptedOptions identify;
  identify.arguments = {"identify", "--format", "json"};
  identify.arguments.insert(identify.arguments.end(), database.begin(), database.end());
  identify.time_limit = std::chrono::seconds(300);
  ScriptedOptions empty = identify;
  identify.arguments.push_back(isolate_file);
  empty.arguments.push_back("/dev/null");

  ServedProgram server;
  if (!server.Start(TALVORX2_PROGRAM, database)) {
    state.SkipWithError(("serve did not start: " + server.errors()).c_str());
    return;
  }
  const std::vector<std::string> requests = RequestsOf(LinesOf(isolates), server.host());
  std::vector<double> serve_us, identify_us;
  std::string expected;
  for (auto _ : state) {
    std::vector<TestConnection> connections(kConnections);
    for (TestConnection& connection : connections) connection.Connect(server.port());
    std::vector<std::string> answers(requests.size());
    const long long before = ProcessNanoseconds(server.pid());
    // Each connection has one request in flight at a time, all of them at once.
    for (size_t first = 0; first < requests.size(); first += kConnections) {
      const size_t last = std::min(requests.size(), first + kConnections);
      for (size_t k = first; k < last; ++k) connections[k - first].Send(requests[k]);
      for (size_t k = first; k < last; ++k) {
        const std::optional<HttpReply> reply = connections[k - first].Read();
        if (reply) answers[k] = reply->body;
      }
    }
    const long long after = ProcessNanoseconds(server.pid());
    serve_us.push_back((after - before) / 1e3 / kRequests);

    const Outcome whole = RunScripted("", identify);
    const Outcome start = RunScripted("", empty);
    if (whole.status != 0) {
      state.SkipWithError(("identify failed: " + whole.err).c_str());
      return;
    }
    expected = whole.out;
    identify_us.push_back((ProcessorSeconds(whole.usage) - ProcessorSeconds(start.usage)) * 1e6 /
                          kRequests);
    std::string served;
    for (const std::string& answer : answers) served += answer;
    if (served != expected) {
      state.SkipWithError("the server's records are not identify's");
      return;
    }
  }
  std::remove(isolate_file.c_str());
  state.counters["serve_us_per_request"] = Median(serve_us);
  state.counters["identify_us_per_isolate"] = Median(identify_us);
  state.counters["ratio"] = Median(serve_us) / Median(identify_us);
}
BENCHMARK(BM_ServeAgainstIdentify)->Iterations(5)->Unit(benchmark::kMillisecond);

// The time from sending a request to its whole answer, in milliseconds.
double AnswerMilliseconds(int port, const std::string& request) {
  const auto start = std::chrono::steady_clock::now();
  const std::optional<HttpReply> reply = Exchange(port, request);
  const auto end = std::chrono::steady_clock::now();
  if (!reply || reply->status != 200) return -1;
  return std::chrono::duration<double, std::milli>(end - start).count();
}

void BM_SlowClientDelay(benchmark::State& state) {
  RaiseOwnDescriptorLimit();
  const GeneratedDatabase files(434, 52);
  ServedProgram server;
  if (!server.Start(TALVORX2_PROGRAM, {"--files", files.organism_file(), files.test_file(),
                                       files.probability_file()})) {
    state.SkipWithError(("serve did not start: " + server.errors()).c_str());
    return;
  }
  const std::string line = GeneratedIsolates(1, 52);
  const std::vector<std::string> request = RequestsOf(LinesOf(line), server.host());
  constexpr int kSamples = 40;
  std::vector<double> alone_ms, slowed_ms;
  for (auto _ : state) {
    for (int k = 0; k < kSamples; ++k)
      alone_ms.push_back(AnswerMilliseconds(server.port(), request[0]));
    // Each slow client sends the head of a request one byte a second.
    std::vector<TestConnection> slow(kSlowClients);
    for (TestConnection& client : slow) client.Connect(server.port());
    const std::string head = "GET /api/databases HTTP/1.1\r\nHost: " + server.host() + "\r\n";
    std::atomic<bool> done{false};
    std::thread trickle([&] {
      for (size_t byte = 0; !done && byte < head.size(); ++byte) {
        for (TestConnection& client : slow) client.Send(head.substr(byte, 1));
        for (int tenth = 0; tenth < 10 && !done; ++tenth) {
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
      }
    });
    // Samples spread over several seconds of trickling.
    for (int k = 0; k < kSamples; ++k) {
      slowed_ms.push_back(AnswerMilliseconds(server.port(), request[0]));
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    done = true;
    trickle.join();
    for (TestConnection& client : slow) {
      if (!client.StillOpen()) {
        state.SkipWithError("the server closed a slow client");
        return;
      }
    }
  }
  if (std::count(alone_ms.begin(), alone_ms.end(), -1) +
          std::count(slowed_ms.begin(), slowed_ms.end(), -1) >
      0) {
    state.SkipWithError("a request was not answered");
    return;
  }
  // The goal holds for every request: the slowest answer among the slow clients counts.
  const double slowest = *std::max_element(slowed_ms.begin(), slowed_ms.end());
  const double delay = std::max(0.0, slowest - Median(alone_ms));
  state.counters["alone_ms"] = Median(alone_ms);
  state.counters["slowed_ms"] = Median(slowed_ms);
  state.counters["slowed_max_ms"] = slowest;
  state.counters["delay_ms"] = delay;
  state.counters["delay/goal"] = delay / 100.0;
}
BENCHMARK(BM_SlowClientDelay)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace talvorx
