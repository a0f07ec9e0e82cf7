// The yardstick of the identify benchmark: the least a batch identification needs, in plain loops
// the compiler turns into vector instructions at the program's flags. Reads the three files of a
// group and an isolate file, scores every isolate test-major (the inner loop over species, each
// species' sum in single precision, evaluated in double and rounded at each test, the tests in
// their order), moves the scores into the window, takes the exponentials and prints the best
// match with its identification and perfect scores; no checks beyond what the loops need.
//
// usage: talvorx_bare_identify ORG TES DAT ISOLATES
// Each isolate line is STRAIN,RESULTS; empty lines and lines starting with "#" are skipped, a
// line whose results do not fit the tests is skipped too.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bare_exp.h"
#include "bench/bare_files.h"
#include "bench/bare_scoring.h"

namespace {

using talvorx_bare::GroupLogs;

// One test's step: every species' sum plus the logarithm its value adds, rounded.
void AddTestLogs(const double* __restrict logs, size_t species, float* __restrict sums) {
  for (size_t i = 0; i < species; ++i) sums[i] = static_cast<float>(double(sums[i]) + logs[i]);
}

void MoveAll(double amount, size_t species, float* __restrict sums) {
  for (size_t i = 0; i < species; ++i) sums[i] = static_cast<float>(double(sums[i]) + amount);
}

// Counted over all species at once, so that the common case (none outside) is one vector loop;
// only when some are outside is the first of them looked for.
int FirstOutside(const float* sums, size_t species) {
  int outside = 0;
  for (size_t i = 0; i < species; ++i) {
    outside += (sums[i] > talvorx_bare::kWindowHigh) | (sums[i] < talvorx_bare::kWindowLow);
  }
  if (outside == 0) return 0;
  for (size_t i = 0; i < species; ++i) {
    if (const int side = talvorx_bare::OutsideAt(sums[i]); side != 0) return side;
  }
  return 0;
}

float Highest(const float* sums, size_t species) {
  float highest = -INFINITY;
  for (size_t i = 0; i < species; ++i) highest = sums[i] > highest ? sums[i] : highest;
  return highest;
}

// The arguments of both exponentials of every species: its log score, and its log score less
// its perfect column.
void ExpArguments(const float* __restrict sums, const float* __restrict perfect, size_t species,
                  double* __restrict likelihood_logs, double* __restrict relative_logs) {
  for (size_t i = 0; i < species; ++i) {
    likelihood_logs[i] = double(sums[i]);
    relative_logs[i] = double(sums[i]) - double(perfect[i]);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: talvorx_bare_identify ORG TES DAT ISOLATES\n");
    return 64;
  }
  std::string organisms, tests, probabilities, isolates;
  if (!talvorx_bare::ReadWholeFile(argv[1], &organisms) ||
      !talvorx_bare::ReadWholeFile(argv[2], &tests) ||
      !talvorx_bare::ReadWholeFile(argv[3], &probabilities) ||
      !talvorx_bare::ReadWholeFile(argv[4], &isolates)) {
    std::fprintf(stderr, "a file cannot be read\n");
    return 2;
  }
  GroupLogs group;
  if (!talvorx_bare::ReadGroupLogs(organisms, tests, probabilities, &group)) {
    std::fprintf(stderr, "the files do not match\n");
    return 2;
  }
  const size_t species = group.species;
  std::vector<float> sums(species), likelihoods(species), relatives(species);
  std::vector<double> likelihood_logs(species), relative_logs(species);
  std::vector<int32_t> unsure(species);
  std::vector<const double*> done(group.tests);
  std::string out;
  for (const std::string_view line : talvorx_bare::Lines(isolates)) {
    std::string_view strain;
    const size_t done_count = talvorx_bare::DoneTests(line, group, &strain, done.data());
    if (done_count == talvorx_bare::kSkippedLine) continue;
    std::fill(sums.begin(), sums.end(), 0.0f);
    for (size_t k = 0; k < done_count; ++k) AddTestLogs(done[k], species, sums.data());
    talvorx_bare::MoveIntoWindow(
        species, [&] { return FirstOutside(sums.data(), species); },
        [&](double amount) { MoveAll(amount, species, sums.data()); },
        [&] { return Highest(sums.data(), species); });
    ExpArguments(sums.data(), group.perfect.data(), species, likelihood_logs.data(),
                 relative_logs.data());
    talvorx_bare::RoundedExps(likelihood_logs.data(), species, likelihoods.data(), unsure.data());
    talvorx_bare::RoundedExps(relative_logs.data(), species, relatives.data(), unsure.data());
    talvorx_bare::BestMatch best;
    if (!talvorx_bare::FindBestMatch(group, sums.data(), likelihoods.data(), relatives.data(),
                                     &best)) {
      continue;
    }
    talvorx_bare::AppendBestMatch(strain, group, best, &out);
    if (out.size() > 60000) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    }
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
