// The next tests to do: each test the isolate has not done, ranked by how much its result would
// tell about the species (the expected fall of the scores' entropy, in bits), best first.
#ifndef TALVORX_IDENT_NEXT_TESTS_H_
#define TALVORX_IDENT_NEXT_TESTS_H_

#include <cstddef>
#include <vector>

#include "db/group_database.h"
#include "ident/isolate_results.h"
#include "ident/positive_chance.h"
#include "ident/score.h"

namespace talvorx {

// The best species after one more result and its score as stored, rescored by the same scorer.
using ScoredOutcome = BestAfter;

struct NextTest {
  int test = 0;  // from 1
  double gain_bits = 0.0;
  double p_positive = 0.0;  // q, the chance of a "+" under the scores
  ScoredOutcome if_positive;
  ScoredOutcome if_negative;
};

// Ranks the tests not done of one database, isolate after isolate. With s the scores of every
// species in double, from the scorer's log scores (the prior's weights in them), and p_j the
// positive chance of species j on test k:
//   q = sum of s_j p_j, s+_j = s_j p_j / q, s-_j = s_j (1 - p_j) / (1 - q),
//   gain = H(s) - q H(s+) - (1 - q) H(s-), H(x) = -sum of x_j log2 x_j (0 log 0 = 0).
// H(s+) is taken as log2 q - (1 / q) sum of s_j p_j (log2 s_j + log2 p_j), the same sum with the
// logarithms of the scores and the chances each taken once. A gain below 0 from rounding is 0.
//
// The ranker keeps what it needs of the database and no reference to it; its methods are const,
// so threads may share one.
class NextTestRanker {
 public:
  explicit NextTestRanker(const GroupDatabase& database);

  // Every test not done with its gain and chance of "+" (its outcomes left empty), in test order.
  std::vector<NextTest> Gains(const IsolateScorer& scorer, const IsolateResults& results) const;
  // The best count of them with a gain above 0, by descending gain, ties to the earlier test,
  // each outcome rescored by scorer (which must be the database's).
  std::vector<NextTest> Rank(const IsolateScorer& scorer, const IsolateResults& results,
                             int count) const;

 private:
  // For test j and species i (both from 0), at j S + i.
  const double* TestColumn(const std::vector<double>& cells, size_t j) const {
    return cells.data() + j * species_count_;
  }

  size_t species_count_;
  size_t test_count_;
  std::vector<double> chances_;         // p
  std::vector<double> positive_logs2_;  // log2 p
  std::vector<double> negative_logs2_;  // log2 (1 - p)
};

}  // namespace talvorx

#endif  // TALVORX_IDENT_NEXT_TESTS_H_
