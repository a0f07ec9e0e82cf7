/*
 * Draws isolates one species at a time and tallies the verdict Identify gives each. RunSelfTest
 * owns the one generator and lets DrawIsolate fill the whole batch before CountVerdicts reads it,
 * so threads share the scoring but not the draws. AddCounts joins the threads' tallies, and after
 * the last species these give the shares, their mean and the list of the lowest.
 */
#include "evaluate/drawn_isolates.h"

#include <algorithm>
#include <thread>
#include <vector>

#include "evaluate/separating_tests.h"
#include "ident/identification.h"

namespace talvorx {

namespace {

// What the isolates from first to last, all drawn from species, were called, into *counts.
void CountVerdicts(const IsolateScorer& scorer, const VerdictThresholds& thresholds, int species,
                   const IsolateResults* first, const IsolateResults* last,
                   SelfTestCounts* counts) {
  for (const IsolateResults* isolate = first; isolate != last; ++isolate) {
    const Identification identification = Identify(scorer, *isolate, thresholds);
    const bool itself = BestMatch(identification.scores) == species;
    switch (identification.verdict) {
      case Verdict::kIdentified:
        ++(itself ? counts->identified : counts->identified_as_other);
        break;
      case Verdict::kLowDiscrimination:
        ++(itself ? counts->low_discrimination_first : counts->low_discrimination_other_first);
        break;
      case Verdict::kAtypical:
        ++counts->atypical;
        break;
      // Adds to no count, though the isolate still weighs in the share, whose divisor is samples.
      case Verdict::kNoResults:
        break;
    }
  }
}

// Leaves total->species alone: the caller has set it, and in the parts it stays 0.
void AddCounts(const SelfTestCounts& part, SelfTestCounts* total) {
  total->identified += part.identified;
  total->identified_as_other += part.identified_as_other;
  total->low_discrimination_first += part.low_discrimination_first;
  total->low_discrimination_other_first += part.low_discrimination_other_first;
  total->atypical += part.atypical;
}

}  // namespace

void DrawIsolate(const GroupDatabase& database, int species, std::mt19937_64* generator,
                 IsolateResults* isolate) {
  isolate->results.resize(static_cast<size_t>(database.test_count));
  // One generator call a test, whatever its chance: skipping a call would shift every later
  // isolate and change the counts for a given seed.
  for (int j = 1; j <= database.test_count; ++j) {
    const double chance = PositiveChance(database.probabilities.Get(species, j));
    isolate->results[static_cast<size_t>(j - 1)] =
        UnitDraw((*generator)()) < chance ? Result::kPositive : Result::kNegative;
  }
}

SelfTest RunSelfTest(const GroupDatabase& database, const IsolateScorer& scorer,
                     const EvaluationSettings& settings) {
  SelfTest self_test;
  self_test.samples = settings.samples;
  self_test.seed = settings.seed;
  std::mt19937_64 generator(settings.seed);
  const size_t samples = static_cast<size_t>(std::max<int64_t>(settings.samples, 0));
  const size_t jobs = static_cast<size_t>(std::clamp<int>(settings.jobs, 1, 256));
  // One buffer serves every species; DrawIsolate overwrites all results of each isolate.
  std::vector<IsolateResults> isolates(samples);
  for (int i = 1; i <= database.species_count; ++i) {
    // Drawn in order on this thread, then scored in parts of equal size on the others.
    for (IsolateResults& isolate : isolates) DrawIsolate(database, i, &generator, &isolate);
    SelfTestCounts counts;
    counts.species = i;
    // No more parts than isolates, but at least one: with 0 samples this thread counts a single
    // empty range.
    const size_t parts = std::min(jobs, std::max<size_t>(samples, 1));
    std::vector<SelfTestCounts> part_counts(parts);
    const auto count_part = [&](size_t part) {
      // 10 samples in 3 parts give 0-3, 3-6 and 6-10: each end is the next begin, so no isolate is
      // missed or counted twice.
      const size_t begin = samples * part / parts;
      const size_t end = samples * (part + 1) / parts;
      CountVerdicts(scorer, settings.thresholds, i, isolates.data() + begin, isolates.data() + end,
                    &part_counts[part]);
    };
    if (parts == 1) {
      count_part(0);
    } else {
      // Leaving this block joins the threads, so the tallies are complete before they are summed.
      // Each thread writes only its own element of part_counts, hence no lock.
      std::vector<std::jthread> threads;
      for (size_t part = 0; part < parts; ++part) threads.emplace_back(count_part, part);
    }
    for (const SelfTestCounts& part : part_counts) AddCounts(part, &counts);
    self_test.species.push_back(counts);
  }
  // The shares, each identified / samples; their mean; the lowest ten.
  std::vector<double> shares;
  double sum = 0.0;
  for (const SelfTestCounts& counts : self_test.species) {
    shares.push_back(samples == 0 ? 0.0 : double(counts.identified) / double(samples));
    sum += shares.back();
  }
  self_test.identified_share = shares.empty() ? 0.0 : sum / double(shares.size());
  std::vector<int> order(shares.size());
  for (size_t k = 0; k < order.size(); ++k) order[k] = static_cast<int>(k) + 1;
  // Stability keeps ties in file order: shares 0.9, 0.5, 0.5 give 2, 3, 1.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return shares[static_cast<size_t>(a - 1)] < shares[static_cast<size_t>(b - 1)];
  });
  constexpr size_t kLowestListed = 10;
  order.resize(std::min(order.size(), kLowestListed));
  self_test.lowest = order;
  return self_test;
}

}  // namespace talvorx
