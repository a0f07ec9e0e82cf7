// The AVX2 yardstick of the identify benchmark: the bare loop of bare_identify.cpp with its loops
// over species written by hand in AVX2 and FMA intrinsics (avx2_steps.h), eight species a step.
// The same files and lines, the same roundings (each species' sum evaluated in double and
// rounded to single precision at each test, the tests in their order) and the same output: each
// isolate's best match with its identification and perfect scores.
//
// usage: talvorx_avx2_identify ORG TES DAT ISOLATES
// Each isolate line is STRAIN,RESULTS; empty lines and lines starting with "#" are skipped, a
// line whose results do not fit the tests is skipped too. The processor must have AVX2 and FMA.
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "bench/avx2_steps.h"
#include "bench/bare_files.h"
#include "bench/bare_scoring.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: talvorx_avx2_identify ORG TES DAT ISOLATES\n");
    return 64;
  }
  if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma")) {
    std::fprintf(stderr, "this processor has no AVX2 and FMA\n");
    return 2;
  }
  std::string organisms, tests, probabilities, isolates;
  if (!talvorx_bare::ReadWholeFile(argv[1], &organisms) ||
      !talvorx_bare::ReadWholeFile(argv[2], &tests) ||
      !talvorx_bare::ReadWholeFile(argv[3], &probabilities) ||
      !talvorx_bare::ReadWholeFile(argv[4], &isolates)) {
    std::fprintf(stderr, "a file cannot be read\n");
    return 2;
  }
  talvorx_bare::GroupLogs group;
  if (!talvorx_bare::ReadGroupLogs(organisms, tests, probabilities, &group)) {
    std::fprintf(stderr, "the files do not match\n");
    return 2;
  }
  const size_t species = group.species;
  std::vector<float> sums(species), likelihoods(species), relatives(species);
  std::vector<const double*> done(group.tests);
  std::string out;
  for (const std::string_view line : talvorx_bare::Lines(isolates)) {
    std::string_view strain;
    const size_t done_count = talvorx_bare::DoneTests(line, group, &strain, done.data());
    if (done_count == talvorx_bare::kSkippedLine) continue;
    std::fill(sums.begin(), sums.end(), 0.0f);
    for (size_t k = 0; k < done_count; ++k)
      talvorx_avx2::AddTestLogs(done[k], species, sums.data());
    talvorx_bare::MoveIntoWindow(
        species, [&] { return talvorx_avx2::FirstOutside(sums.data(), species); },
        [&](double amount) { talvorx_avx2::MoveAll(amount, species, sums.data()); },
        [&] { return talvorx_avx2::Highest(sums.data(), species); });
    talvorx_avx2::BothExps(sums.data(), group.perfect.data(), species, likelihoods.data(),
                           relatives.data());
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
