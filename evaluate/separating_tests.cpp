#include "evaluate/separating_tests.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "ident/report_findings.h"
#include "ident/separation.h"

namespace talvorx {

namespace {

// The pairs of species a set of tests separates, one bit a pair: pair (a, b), a < b from 0, is
// bit a S - a (a + 1) / 2 + (b - a - 1), the pairs taken species after species.
class PairSet {
 public:
  explicit PairSet(size_t pairs) : words_((pairs + 63) / 64, 0) {}

  void Add(size_t pair) { words_[pair / 64] |= uint64_t{1} << (pair % 64); }
  bool Has(size_t pair) const { return (words_[pair / 64] >> (pair % 64)) & 1; }
  void AddAll(const PairSet& other) {
    for (size_t w = 0; w < words_.size(); ++w) words_[w] |= other.words_[w];
  }
  int64_t Count() const {
    int64_t count = 0;
    for (const uint64_t word : words_) count += std::popcount(word);
    return count;
  }
  // How many pairs of this set the other does not hold.
  int64_t CountBeyond(const PairSet& other) const {
    int64_t count = 0;
    for (size_t w = 0; w < words_.size(); ++w) count += std::popcount(words_[w] & ~other.words_[w]);
    return count;
  }

 private:
  std::vector<uint64_t> words_;
};

}  // namespace

void EvaluateSeparation(const GroupDatabase& database, Evaluation* evaluation) {
  const int species = database.species_count;
  const int tests = database.test_count;
  const size_t pairs = static_cast<size_t>(species) * static_cast<size_t>(species - 1) / 2;
  std::vector<PairSet> separated(static_cast<size_t>(tests), PairSet(pairs));
  std::vector<TestPower> powers;
  std::vector<float> shown(static_cast<size_t>(species));
  std::vector<double> chances(static_cast<size_t>(species));
  for (int j = 1; j <= tests; ++j) {
    for (int i = 1; i <= species; ++i) {
      const float value = database.probabilities.Get(i, j);
      shown[static_cast<size_t>(i - 1)] = static_cast<float>(ShownProbability(value));
      chances[static_cast<size_t>(i - 1)] = PositiveChance(value);
    }
    PairSet& by_test = separated[static_cast<size_t>(j - 1)];
    double differ = 0.0;
    size_t pair = 0;
    for (size_t a = 0; a < shown.size(); ++a) {
      for (size_t b = a + 1; b < shown.size(); ++b, ++pair) {
        differ += chances[a] * (1.0 - chances[b]) + chances[b] * (1.0 - chances[a]);
        if (SeparationSign(shown[a], shown[b]) != 0) by_test.Add(pair);
      }
    }
    const double share = pairs == 0 ? 0.0 : 2.0 / (double(species) * double(species - 1));
    powers.push_back(TestPower{j, 100.0 * share * differ, by_test.Count()});
  }
  evaluation->tests = powers;
  std::stable_sort(
      evaluation->tests.begin(), evaluation->tests.end(),
      [](const TestPower& a, const TestPower& b) { return a.separation > b.separation; });

  // Each step adds the test that separates the most pairs still together (ties: the higher
  // separation value, then file order), until no test separates one more.
  PairSet chosen(pairs);
  std::vector<bool> taken(static_cast<size_t>(tests), false);
  int64_t so_far = 0;
  evaluation->diagnostic_set.clear();
  for (;;) {
    int best = 0;
    int64_t best_gain = 0;
    for (int j = 1; j <= tests; ++j) {
      if (taken[static_cast<size_t>(j - 1)]) continue;
      const int64_t gain = separated[static_cast<size_t>(j - 1)].CountBeyond(chosen);
      if (gain == 0) continue;
      const bool better =
          best == 0 || gain > best_gain ||
          (gain == best_gain && powers[static_cast<size_t>(j - 1)].separation >
                                    powers[static_cast<size_t>(best - 1)].separation);
      if (better) {
        best = j;
        best_gain = gain;
      }
    }
    if (best == 0) break;
    taken[static_cast<size_t>(best - 1)] = true;
    chosen.AddAll(separated[static_cast<size_t>(best - 1)]);
    so_far += best_gain;
    evaluation->diagnostic_set.push_back(DiagnosticStep{best, so_far});
  }
  evaluation->unseparated.clear();
  size_t pair = 0;
  for (int a = 1; a <= species; ++a) {
    for (int b = a + 1; b <= species; ++b, ++pair) {
      if (!chosen.Has(pair)) evaluation->unseparated.push_back(SpeciesPair{a, b});
    }
  }
}

}  // namespace talvorx
