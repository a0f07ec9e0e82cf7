// The identification score: every species of the loaded group is scored against the isolate's
// results, the candidates at or above 0.010 are selected and ranked by descending score.
#ifndef TALVORX_IDENT_SCORE_H_
#define TALVORX_IDENT_SCORE_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "db/group_database.h"
#include "edition/edition.h"
#include "ident/isolate_results.h"
#include "ident/score_table.h"

namespace talvorx {

// Scores isolate after isolate against one group database: the log score of every species,
// the shift into the window, the exponentials, normalisation, selection and ranking; the table
// has S rows. The earlier edition leaves every perfect value and the perfect sum 0.
//
// The scorer keeps what it needs of the database and no reference to it, so the database may be
// moved or dropped while the scorer is in use: each distinct value's two logarithms, which value
// every cell holds (four bytes a cell), and each species' perfect column, which does not depend
// on the results.
class IsolateScorer {
 public:
  IsolateScorer(const GroupDatabase& database, Edition edition);
  ScoreTable Score(const IsolateResults& results) const;

 private:
  // The logarithm a "-" result adds, at 0, and the one a "+" result adds, at 1, so that a
  // result or a comparison picks one without a branch.
  using ValueLogs = std::array<double, 2>;

  // For every species, the single-precision sum over tests[0], tests[1], ... in this order of
  // log_of(value index of the cell, k) for the k-th test, handed to put(species, sum). Four
  // species are summed side by side: their sums do not wait for one another.
  template <typename LogOf, typename Put>
  void SumSpeciesLogs(const std::vector<size_t>& tests, LogOf log_of, Put put) const;

  size_t species_count_;
  size_t test_count_;
  bool with_perfect_;
  // The logarithms of each distinct value of the database, in the order they were met.
  std::vector<ValueLogs> value_logs_;
  // For species i and test j (both from 0), at i T + j: the index of its value in value_logs_.
  std::vector<uint32_t> cell_values_;
  // Column 3 of every species before the exponentials; 0 in the earlier edition.
  std::vector<float> perfect_logs_;
};

// The perfect score the report shows for a species: its relative likelihood over the sum of
// them all, rounded to single precision; 0 when the sum is 0.
float PerfectShare(const ScoreTable& scores, int species);

// The logarithms a probability p on the 0-10 scale adds for a "+" result, ln(p), and for a "-"
// result, ln(10 - p). Where that logarithm would be undefined or infinite (p at or below 0, or
// infinite, for "+"; p at or above 10 for "-"; p not a number) p is first bound to the usable
// scale, 0.01 to 9.99. Everywhere else p is used as it stands.
double LogPositive(float probability);
double LogNegative(float probability);

// The steps of IsolateScorer::Score that tests reach directly.
//
// Moves column 1 of rows 1..S by a common multiple of 4 until every value lies in [-80, 80],
// scanning from row 1 each time; the first row outside decides the direction. When no multiple
// of 4 brings them all in, the scores move down until the highest is at most 80. In a group of
// more than 2980 species they move further down, so that the sum of S exponentials stays finite.
void ShiftIntoWindow(ScoreTable* table);
// Copies the rows scoring at least 0.01 (single precision) to the top in database order.
void SelectCandidates(ScoreTable* table);
// Exchange sort of the candidate rows by descending score; equal scores are never exchanged.
void RankCandidates(ScoreTable* table);

}  // namespace talvorx

#endif  // TALVORX_IDENT_SCORE_H_
