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
  for (size_t j = 0; j < test_count_; ++j) {
    const int test = static_cast<int>(j) + 1;
    if (results.Of(test) != Result::kNotDone) continue;
    const double* p = TestColumn(chances_, j);
    const double* positive_logs = TestColumn(positive_logs2_, j);
    const double* negative_logs = TestColumn(negative_logs2_, j);
    double q = 0.0;
    double positive_sum = 0.0;
    double negative_sum = 0.0;
    // A share of 0 has a logarithm of 0 here and adds 0 to every sum: no test in the loop.
    for (size_t i = 0; i < species_count_; ++i) {
      const double positive = shares[i] * p[i];
      const double negative = shares[i] * (1.0 - p[i]);
      q += positive;
      positive_sum += positive * (share_logs[i] + positive_logs[i]);
      negative_sum += negative * (share_logs[i] + negative_logs[i]);
    }
    const double positive_entropy = std::log2(q) - positive_sum / q;
    const double negative_entropy = std::log2(1.0 - q) - negative_sum / (1.0 - q);
    const double gain = entropy - q * positive_entropy - (1.0 - q) * negative_entropy;
    NextTest next;
    next.test = test;
    next.gain_bits = gain > 0.0 ? gain : 0.0;
    next.p_positive = q;
    gains.push_back(next);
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
