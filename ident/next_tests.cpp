#include "ident/next_tests.h"

#include <algorithm>
#include <cmath>

namespace talvorx {

namespace {

// The scores in double from their logarithms, each relative to the largest, over their sum.
std::vector<double> SharesOf(const std::vector<float>& log_scores) {
  std::vector<double> shares(log_scores.size(), 0.0);
  if (log_scores.empty()) return shares;
  const double largest = *std::max_element(log_scores.begin(), log_scores.end());
  double sum = 0.0;
  for (size_t i = 0; i < shares.size(); ++i) {
    shares[i] = std::exp(double(log_scores[i]) - largest);
    sum += shares[i];
  }
  for (double& share : shares) share /= sum;
  return shares;
}

}  // namespace

NextTestRanker::NextTestRanker(const GroupDatabase& database)
    : species_count_(static_cast<size_t>(std::max<int32_t>(database.species_count, 0))),
      test_count_(static_cast<size_t>(std::max<int32_t>(database.test_count, 0))) {
  const size_t cells = species_count_ * test_count_;
  chances_.resize(cells);
  positive_logs2_.resize(cells);
  negative_logs2_.resize(cells);
  for (size_t j = 0; j < test_count_; ++j) {
    for (size_t i = 0; i < species_count_; ++i) {
      const double p = PositiveChance(
          database.probabilities.Get(static_cast<int>(i) + 1, static_cast<int>(j) + 1));
      const size_t at = j * species_count_ + i;
      chances_[at] = p;
      positive_logs2_[at] = std::log2(p);
      negative_logs2_[at] = std::log2(1.0 - p);
    }
  }
}

std::vector<NextTest> NextTestRanker::Gains(const IsolateScorer& scorer,
                                            const IsolateResults& results) const {
  std::vector<NextTest> gains;
  if (species_count_ == 0 || scorer.species_count() != species_count_) return gains;
  const std::vector<double> shares = SharesOf(scorer.LogScores(results));
  // log2 s_j, and H(s); a share of 0 adds nothing to any sum.
  std::vector<double> share_logs(species_count_, 0.0);
  double entropy = 0.0;
  for (size_t i = 0; i < species_count_; ++i) {
    if (shares[i] > 0.0) {
      share_logs[i] = std::log2(shares[i]);
      entropy -= shares[i] * share_logs[i];
    }
  }
  // The tests not done, a few at a time: each test's sums still run over the species in their
  // order, but the sums of the tests of one group are independent chains, worked side by side.
  std::vector<size_t> not_done;
  for (size_t j = 0; j < test_count_; ++j) {
    if (results.Of(static_cast<int>(j) + 1) == Result::kNotDone) not_done.push_back(j);
  }
  constexpr size_t kGroup = 4;
  for (size_t first = 0; first < not_done.size(); first += kGroup) {
    const size_t group = std::min(kGroup, not_done.size() - first);
    const double* p[kGroup];
    const double* positive_logs[kGroup];
    const double* negative_logs[kGroup];
    double q[kGroup] = {};
    double positive_sum[kGroup] = {};
    double negative_sum[kGroup] = {};
    for (size_t t = 0; t < kGroup; ++t) {
      // A group short of tests repeats its last one and leaves the copies unused.
      const size_t j = not_done[first + std::min(t, group - 1)];
      p[t] = TestColumn(chances_, j);
      positive_logs[t] = TestColumn(positive_logs2_, j);
      negative_logs[t] = TestColumn(negative_logs2_, j);
    }
    // A share of 0 has a logarithm of 0 here and adds 0 to every sum: no test in the loop.
    for (size_t i = 0; i < species_count_; ++i) {
      for (size_t t = 0; t < kGroup; ++t) {
        const double positive = shares[i] * p[t][i];
        const double negative = shares[i] * (1.0 - p[t][i]);
        q[t] += positive;
        positive_sum[t] += positive * (share_logs[i] + positive_logs[t][i]);
        negative_sum[t] += negative * (share_logs[i] + negative_logs[t][i]);
      }
    }
    for (size_t t = 0; t < group; ++t) {
      const double positive_entropy = std::log2(q[t]) - positive_sum[t] / q[t];
      const double negative_entropy = std::log2(1.0 - q[t]) - negative_sum[t] / (1.0 - q[t]);
      const double gain = entropy - q[t] * positive_entropy - (1.0 - q[t]) * negative_entropy;
      NextTest next;
      next.test = static_cast<int>(not_done[first + t]) + 1;
      next.gain_bits = gain > 0.0 ? gain : 0.0;
      next.p_positive = q[t];
      gains.push_back(next);
    }
  }
  return gains;
}

std::vector<NextTest> NextTestRanker::Rank(const IsolateScorer& scorer,
                                           const IsolateResults& results, int count) const {
  std::vector<NextTest> ranked = Gains(scorer, results);
  std::erase_if(ranked, [](const NextTest& next) { return !(next.gain_bits > 0.0); });
  // The tests stand in their order, so a stable sort gives ties to the earlier.
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const NextTest& a, const NextTest& b) { return a.gain_bits > b.gain_bits; });
  if (ranked.size() > static_cast<size_t>(std::max(count, 0))) {
    ranked.resize(static_cast<size_t>(std::max(count, 0)));
  }
  for (NextTest& next : ranked) {
    scorer.BestMatchesWith(results, next.test, &next.if_positive, &next.if_negative);
  }
  return ranked;
}

}  // namespace talvorx
