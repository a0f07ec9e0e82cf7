// The identification score: every species of the loaded group is scored against the isolate's
// results, the candidates at or above 0.010 are selected and ranked by descending score.
#ifndef TALVORX_IDENT_SCORE_H_
#define TALVORX_IDENT_SCORE_H_

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "db/group_database.h"
#include "edition/edition.h"
#include "ident/isolate_results.h"
#include "ident/score_table.h"
#include "ident/scoring_path.h"

namespace talvorx {

// A species is a candidate when its identification score, in single precision, is at least this.
inline constexpr float kCandidateThreshold = 0.01f;
// The threshold as the report and the check write it.
inline constexpr std::string_view kCandidateThresholdText = "0.010";

// The best match of a score table, as BestMatch and BestMatchScore give it: the species (0 when
// the database has none) and its score as stored.
struct BestAfter {
  int species = 0;
  float score = 0.0f;
};

// How the scorer keeps the logarithms: whole, sixteen bytes a cell, for scoring isolate after
// isolate; compact, four bytes a cell (the index of the cell's value among the distinct values,
// whose logarithms are kept once), for a single isolate, as the dialogue scores, where memory
// counts more than speed.
enum class ScorerTables { kWhole, kCompact };

// Scores isolate after isolate against one group database: the log score of every species,
// the shift into the window, the exponentials, normalisation, selection and ranking; the table
// has S rows. The earlier edition leaves every perfect value and the perfect sum 0.
//
// The scorer keeps what it needs of the database and no reference to it, so the database may be
// moved or dropped while the scorer is in use: the logarithms of every cell, in the tables chosen,
// and each species' perfect column, which does not depend on the results.
//
// The cells are kept test by test, so that the sums run over all species of one test at once:
// every species' sum still takes its tests in their order, each step rounded to single
// precision, and the loop over species runs in vector instructions, on the path the processor
// is fastest on (scoring_path.h); every path gives the same bits.
class IsolateScorer {
 public:
  // With a prior for the specimen: log_weights[i] is ln(w / w_max) of species i + 1 (minus
  // infinity for a weight of 0), added to its log score before the window, so that the scores
  // become w L / (sum of w L). Empty: no prior. A path the processor cannot run is taken for the
  // baseline. Both tables give the same bits.
  IsolateScorer(const GroupDatabase& database, Edition edition,
                std::vector<double> log_weights = {}, ScoringPath path = FastestScoringPath(),
                ScorerTables tables = ScorerTables::kWhole);
  ScoreTable Score(const IsolateResults& results) const;
  // The table Score gives without the perfect scores, for those who need only the identification
  // scores, the candidates and their ranking: the same bits of those, the perfect column and sum
  // left 0.
  ScoreTable IdentificationScores(const IsolateResults& results) const;
  // Each species' log score, by species from 0: what Score takes into the window, the prior's
  // weight added.
  std::vector<float> LogScores(const IsolateResults& results) const;
  size_t species_count() const { return species_count_; }
  ScoringPath path() const { return path_; }
  // The best match Score would give were test's result (from 1; not done in results) "+", into
  // *positive, and "-", into *negative: the same sums, window, exponentials and normalisation,
  // without the perfect scores, the selection and the ranking, the tests before test summed once
  // for both.
  void BestMatchesWith(const IsolateResults& results, int test, BestAfter* positive,
                       BestAfter* negative) const;

  // The natural logarithm of species' typicality (from 1): the sum, over the done tests in their
  // order, of the logarithm the result adds less the larger of the value's two logarithms, in
  // double precision. 0 for a textbook isolate of the species; about -4.6 for each result
  // against a 99 % test.
  double TypicalityLog(const IsolateResults& results, int species) const;
  // The same for count species at once, into logs[0..count): test by test, each species' sum
  // taking the tests in their order as above.
  void TypicalityLogs(const IsolateResults& results, const int* species, size_t count,
                      double* logs) const;

 private:
  // Column 1 of every species, summed over the done tests, without the prior.
  std::vector<float> SumsOfLogs(const IsolateResults& results) const;
  void AddLogWeights(std::vector<float>* sums) const;
  // The best match of the log scores sums (the prior's weights not yet added).
  BestAfter BestOfSums(std::vector<float> sums) const;
  // The table of the log scores, through the window to the ranked candidates.
  ScoreTable FinishedTable(std::vector<float> scores, bool with_perfect) const;

  // A test's logarithms, species after species, as a compact table writes them out.
  using Column = std::vector<double>;
  // The logarithms result ("+" or "-") adds on test j (from 0), species after species: in the
  // whole table, or written into *column from the compact one.
  const double* TestLogs(size_t j, Result result, Column* column) const;

  size_t species_count_;
  size_t test_count_;
  bool with_perfect_;
  ScoringPath path_;
  double log_species_;  // ln S, what the window leaves room for
  bool whole_;          // the whole tables below, or the compact ones
  // For test j and species i (both from 0), at j S + i: the logarithm a "+" result adds and the
  // one a "-" result adds.
  std::vector<double> positive_logs_;
  std::vector<double> negative_logs_;
  // Compact: at j S + i the index of the cell's value in the distinct values' logarithms.
  std::vector<uint32_t> cell_values_;
  std::vector<double> distinct_positive_;
  std::vector<double> distinct_negative_;
  // Column 3 of every species before the exponentials; 0 in the earlier edition.
  std::vector<float> perfect_logs_;
  // The prior's ln(w / w_max) by species from 0; empty without a prior.
  std::vector<double> log_weights_;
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
// scanning from row 1 each time; the first row outside decides the direction. A row of minus
// infinity (a species a prior gives weight 0) is never outside: it stays so and scores 0. When no
// multiple of 4 brings them all in, the scores move down until the highest is at most 80. In a
// group of more than 2980 species they move further down, so that the sum of S exponentials stays
// finite.
void ShiftIntoWindow(ScoreTable* table);
// Copies the rows scoring at least kCandidateThreshold to the top in database order.
void SelectCandidates(ScoreTable* table);
// Exchange sort of the candidate rows by descending score; equal scores are never exchanged.
void RankCandidates(ScoreTable* table);

}  // namespace talvorx

#endif  // TALVORX_IDENT_SCORE_H_
