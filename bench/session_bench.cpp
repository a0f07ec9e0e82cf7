// Whole sessions of TALVORX2 on the largest generated database (434 x 52): the bytes sent to a
// terminal against the bytes of the plain transcript, the processor time of a two-second wait at
// a question, and the peak memory of the run. Each is one run of the real program.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "bench/generated_database.h"
#include "bench/pty_run.h"
#include "bench/run_figures.h"
#include "tests/scripted_run.h"

namespace talvorx {
namespace {

const std::string kProgram = TALVORX2_PROGRAM;
constexpr int kSpecies = 434;
constexpr int kTests = 52;

// The keys of a whole session after the notice: no hardcopy, no instructions, the own database,
// the species list with its pauses, every test entered in the horizontal form, the evaluation of
// the tests not done, and then blanks, which go on at every pause and say no to every question
// until the closing stamp.
std::string SessionKeys(const GeneratedDatabase& files, char enter) {
  std::string keys = "nn9";
  keys += enter;
  for (const std::string& file : {files.organism_file(), files.test_file()}) {
    keys.append(file).push_back(enter);
    keys += 'y';
  }
  keys.append(files.probability_file()).push_back(enter);
  keys += 'y';
  keys.append(kSpecies / 20, ' ');
  keys += "yn1";
  keys += enter;
  for (int j = 1; j <= kTests; ++j) {
    keys += j % 3 == 0 ? '0' : j % 3 == 1 ? '+' : '-';
    keys += enter;
  }
  keys.append(200, ' ');
  return keys;
}

// One whole session on the generated database, on a terminal and in scripted mode.
struct SessionRuns {
  ProgramRun terminal;
  Outcome scripted;

  bool Completed() const {
    return terminal.output.find("PERFORMED ON") != std::string::npos &&
           scripted.out.find("PERFORMED ON") != std::string::npos;
  }
};

// Returns false when the terminal never showed the notice screen.
bool RunSessionBothWays(const GeneratedDatabase& files, SessionRuns* runs) {
  PtyRun terminal(kProgram);
  if (!terminal.WaitForText("Hit any key to continue ...")) return false;
  terminal.Send(SessionKeys(files, '\r').insert(0, 1, ' '));
  runs->terminal = terminal.Finish();
  ScriptedOptions options;
  options.program = kProgram;
  options.time_limit = std::chrono::seconds(60);
  runs->scripted = RunScripted(SessionKeys(files, '\n').insert(0, 1, ' '), options);
  return true;
}

void BM_TerminalBytesPerTranscriptByte(benchmark::State& state) {
  const GeneratedDatabase files(kSpecies, kTests);
  SessionRuns runs;
  for (auto _ : state) {
    if (!RunSessionBothWays(files, &runs)) {
      state.SkipWithError("no notice screen");
      return;
    }
  }
  if (!runs.Completed()) state.SkipWithError("the session did not reach its closing stamp");
  const auto terminal_bytes = static_cast<double>(runs.terminal.output.size());
  const auto transcript_bytes = static_cast<double>(runs.scripted.out.size());
  state.counters["terminal_bytes"] = terminal_bytes;
  state.counters["transcript_bytes"] = transcript_bytes;
  state.counters["ratio"] = terminal_bytes / transcript_bytes;
}
BENCHMARK(BM_TerminalBytesPerTranscriptByte)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ProcessorTimeOfAWait(benchmark::State& state) {
  double waiting_ms = 0;
  double run_ms = 0;
  for (auto _ : state) {
    PtyRun terminal(kProgram);
    terminal.WaitForText("Hit any key to continue ...");
    terminal.Send(" n");
    terminal.WaitForText("*INSTRUCTIONS IN THE USE OF THIS SYSTEM*?");
    const long long before = CpuNanoseconds(terminal.pid());
    sleep(2);
    const long long after = CpuNanoseconds(terminal.pid());
    kill(terminal.pid(), SIGTERM);
    const ProgramRun run = terminal.Finish(5000);
    waiting_ms = static_cast<double>(after - before) / 1e6;
    run_ms = ProcessorSeconds(run.usage) * 1e3;
  }
  state.counters["cpu_ms_while_waiting_2s"] = waiting_ms;
  state.counters["cpu_ms_whole_run"] = run_ms;
}
BENCHMARK(BM_ProcessorTimeOfAWait)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PeakMemoryOfASession(benchmark::State& state) {
  const GeneratedDatabase files(kSpecies, kTests);
  SessionRuns runs;
  for (auto _ : state) {
    if (!RunSessionBothWays(files, &runs)) {
      state.SkipWithError("no notice screen");
      return;
    }
  }
  if (!runs.Completed()) state.SkipWithError("the session did not reach its closing stamp");
  // ru_maxrss is in kilobytes.
  state.counters["max_rss_kb_terminal"] = static_cast<double>(runs.terminal.usage.ru_maxrss);
  state.counters["max_rss_kb_scripted"] = static_cast<double>(runs.scripted.usage.ru_maxrss);
  state.counters["cpu_ms_scripted"] = ProcessorSeconds(runs.scripted.usage) * 1e3;
}
BENCHMARK(BM_PeakMemoryOfASession)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace talvorx
