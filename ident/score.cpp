#include "ident/score.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "db/probability_scale.h"

namespace talvorx {

namespace {

// The constants of the computation, all single precision.
constexpr float kWindowHigh = 80.0f;
constexpr float kWindowLow = -80.0f;
constexpr float kWindowStep = 4.0f;
constexpr float kCandidateThreshold = 0.01f;

// The largest value whose exponential, added up over every species, stays finite in single
// precision: ln(FLT_MAX) is 88.72. Groups up to e^8 (2980) species never come near it.
constexpr double kLargestSummableLog = 88.0;

// Every stored value is single precision; each step is evaluated in double and rounded.
float Stored(double value) { return static_cast<float>(value); }

void MoveAll(std::vector<ScoreRow>* rows, double amount) {
  for (ScoreRow& row : *rows) row.score = Stored(double(row.score) + amount);
}

// +1 when the first row outside the window lies above it, -1 when below, 0 when none is outside.
int FirstOutsideWindow(const std::vector<ScoreRow>& rows) {
  for (const ScoreRow& row : rows) {
    if (row.score > kWindowHigh) return 1;
    if (row.score < kWindowLow) return -1;
  }
  return 0;
}

float Highest(const std::vector<ScoreRow>& rows) {
  float highest = -std::numeric_limits<float>::infinity();
  for (const ScoreRow& row : rows) highest = std::max(highest, row.score);
  return highest;
}

// The logarithms of the values met so far, each as LogPositive and LogNegative give it: a
// group's table holds few distinct values, so most are found here instead of computed again.
// Up to half of the slots are kept; values beyond those are computed every time. The keys
// lie apart from the logarithms, so that the search stays within a few cache lines.
class ValueLogs {
 public:
  // The logarithm a "-" result adds, at 0, and the one a "+" result adds, at 1, so that a
  // result or a comparison picks one without a branch.
  using Logs = std::array<double, 2>;

  // Four slots for every value of a table of `values`, up to 4,096: its distinct values fill a
  // quarter of them or fewer (up to a thousand of them), so that most searches end at once.
  explicit ValueLogs(size_t values)
      : slot_bits_(std::clamp(static_cast<int>(std::bit_width(4 * values)), 4, kMostSlotBits)),
        keys_(size_t{1} << slot_bits_, kNoKey),
        logs_(keys_.size()) {}

  const Logs& Of(float value) {
    const uint32_t key = std::bit_cast<uint32_t>(value);
    size_t slot = (key * 2654435761u) >> (32 - slot_bits_);
    const size_t last = keys_.size() - 1;  // the size is a power of two
    while (keys_[slot] != key && keys_[slot] != kNoKey) slot = (slot + 1) & last;
    if (keys_[slot] == key && key != kNoKey) return logs_[slot];
    Logs& target = used_ < keys_.size() / 2 && key != kNoKey ? logs_[slot] : unkept_;
    target = Logs{LogNegative(value), LogPositive(value)};
    if (&target != &unkept_) {
      keys_[slot] = key;
      ++used_;
    }
    return target;
  }

 private:
  static constexpr int kMostSlotBits = 12;
  // An empty slot's key: the bits of a not-a-number no arithmetic gives. A value with these
  // very bits is never kept: its logarithms are taken every time.
  static constexpr uint32_t kNoKey = 0xFFFFFFFF;
  int slot_bits_;
  std::vector<uint32_t> keys_;
  std::vector<Logs> logs_;
  size_t used_ = 0;
  Logs unkept_{};
};

size_t ValueCount(const GroupDatabase& database) {
  return static_cast<size_t>(std::max<int16_t>(database.species_count, 0)) *
         static_cast<size_t>(std::max<int16_t>(database.test_count, 0));
}

// Column 1 becomes the log likelihood of the results, column 3 (when the edition has it) the
// log likelihood of the most probable result on every test.
void ComputeLogScores(const GroupDatabase& database, const IsolateResults& results,
                      bool with_perfect, ScoreTable* table) {
  std::vector<char> codes(static_cast<size_t>(std::max<int16_t>(database.test_count, 0)));
  for (size_t j = 0; j < codes.size(); ++j) codes[j] = results.Code(static_cast<int>(j) + 1);
  ValueLogs logs(ValueCount(database));
  for (int i = 1; i <= database.species_count; ++i) {
    float score = 0.0f;
    float perfect = 0.0f;
    for (int j = 1; j <= database.test_count; ++j) {
      const char result = codes[static_cast<size_t>(j - 1)];
      if (result == '0' && !with_perfect) continue;
      const float p = database.probabilities.Get(i, j);
      const ValueLogs::Logs& value_logs = logs.Of(p);
      if (result != '0') score = Stored(double(score) + value_logs[result == '+']);
      if (with_perfect) perfect = Stored(double(perfect) + value_logs[p >= kHalfScale]);
    }
    ScoreRow& row = table->Row(i);
    row.score = score;
    row.species = static_cast<float>(i);
    row.perfect = perfect;
  }
}

// When the relative likelihoods are too small for single precision their sum is 0 or subnormal
// and their quotients are lost. The same quotients then come from the logarithms, each
// likelihood taken relative to the largest, which becomes 1: a perfect match shows 1.
void RelativeToLargest(const std::vector<double>& perfect_logs, ScoreTable* table) {
  const double largest = *std::max_element(perfect_logs.begin(), perfect_logs.end());
  table->perfect_sum = 0.0f;
  for (size_t i = 0; i < table->rows.size(); ++i) {
    ScoreRow& row = table->rows[i];
    row.perfect = Stored(std::exp(perfect_logs[i] - largest));
    table->perfect_sum = Stored(double(table->perfect_sum) + double(row.perfect));
  }
}

void ComputeExponentials(bool with_perfect, ScoreTable* table) {
  table->score_sum = 0.0f;
  table->perfect_sum = 0.0f;
  // Column 1 minus column 3 of every row: the logarithm of its relative likelihood.
  std::vector<double> perfect_logs;
  if (with_perfect) perfect_logs.reserve(table->rows.size());
  for (ScoreRow& row : table->rows) {
    if (with_perfect) {
      perfect_logs.push_back(double(row.score) - double(row.perfect));
      row.perfect = Stored(std::exp(perfect_logs.back()));
    }
    row.score = Stored(std::exp(double(row.score)));
    table->score_sum = Stored(double(table->score_sum) + double(row.score));
    if (with_perfect) table->perfect_sum = Stored(double(table->perfect_sum) + double(row.perfect));
  }
  if (with_perfect && !perfect_logs.empty() && !std::isnormal(table->perfect_sum)) {
    RelativeToLargest(perfect_logs, table);
  }
}

// After the window the highest log score is at least -80, so the sum holds an exponential of at
// least e^-80 (well within single precision) and is positive.
void Normalise(ScoreTable* table) {
  const double sum = table->score_sum;
  for (ScoreRow& row : table->rows) row.score = Stored(double(row.score) / sum);
}

}  // namespace

double LogPositive(float probability) {
  const bool defined = probability > 0.0f && std::isfinite(probability);
  if (defined) return std::log(double(probability));
  return std::log(double(probability > 0.0f ? kUsableHighest : kUsableLowest));
}

double LogNegative(float probability) {
  const double complement = double(kScaleTop) - double(probability);
  if (complement > 0.0 && std::isfinite(complement)) return std::log(complement);
  const float bound =
      std::isnan(probability) || probability > 0.0f ? kUsableHighest : kUsableLowest;
  return std::log(double(kScaleTop) - double(bound));
}

void ShiftIntoWindow(ScoreTable* table) {
  std::vector<ScoreRow>& rows = table->rows;
  int previous_move = 0;
  for (;;) {
    const int outside = FirstOutsideWindow(rows);
    if (outside == 0) break;
    if (previous_move != 0 && outside != previous_move) {
      // The scan asks to undo the move before it: the scores lie too far apart for any common
      // shift, and the two rules would take turns for ever. The highest comes down to 80 at
      // most; the lowest stay below -80, their exponentials vanish and they are not selected.
      while (Highest(rows) > kWindowHigh) MoveAll(&rows, -double(kWindowStep));
      break;
    }
    MoveAll(&rows, outside > 0 ? -double(kWindowStep) : double(kWindowStep));
    previous_move = outside;
  }
  // A group of several thousand species could still overflow the sums with scores near 80.
  const double log_species = std::log(static_cast<double>(std::max<size_t>(rows.size(), 1)));
  while (double(Highest(rows)) + log_species > kLargestSummableLog) {
    MoveAll(&rows, -double(kWindowStep));
  }
}

void SelectCandidates(ScoreTable* table) {
  table->candidate_count = 0;
  for (size_t i = 0; i < table->rows.size(); ++i) {
    if (table->rows[i].score >= kCandidateThreshold) {
      ++table->candidate_count;
      ScoreRow& target = table->Row(table->candidate_count);
      target.score = table->rows[i].score;
      target.species = table->rows[i].species;
    }
  }
}

void RankCandidates(ScoreTable* table) {
  const int count = table->candidate_count;
  for (int k = 1; k <= count - 1; ++k) {
    for (int m = k + 1; m <= count; ++m) {
      ScoreRow& upper = table->Row(k);
      ScoreRow& lower = table->Row(m);
      if (upper.score < lower.score) {
        std::swap(upper.score, lower.score);
        std::swap(upper.species, lower.species);
      }
    }
  }
}

namespace {

// From the log scores in columns 1 and 3 on: the window, the exponentials, normalisation,
// selection and ranking.
void FinishScores(bool with_perfect, ScoreTable* table) {
  ShiftIntoWindow(table);
  ComputeExponentials(with_perfect, table);
  Normalise(table);
  SelectCandidates(table);
  RankCandidates(table);
}

size_t SpeciesRows(const GroupDatabase& database) {
  return static_cast<size_t>(std::max<int16_t>(database.species_count, 0));
}

}  // namespace

ScoreTable ComputeScores(const GroupDatabase& database, const IsolateResults& results,
                         Edition edition) {
  // The earlier edition has no perfect score: column 3 and the perfect sum stay 0.
  const bool with_perfect = HasPerfectScore(edition);
  ScoreTable table;
  table.rows.resize(SpeciesRows(database));
  ComputeLogScores(database, results, with_perfect, &table);
  FinishScores(with_perfect, &table);
  return table;
}

IsolateScorer::IsolateScorer(const GroupDatabase& database, Edition edition)
    : database_(database), with_perfect_(HasPerfectScore(edition)) {
  const size_t tests = static_cast<size_t>(std::max<int16_t>(database.test_count, 0));
  logs_.resize(SpeciesRows(database) * tests * 2);
  perfect_logs_.resize(SpeciesRows(database));
  ValueLogs logs(ValueCount(database));
  for (int i = 1; i <= database.species_count; ++i) {
    // Column 3 takes every test, as ComputeLogScores adds it.
    float perfect = 0.0f;
    for (int j = 1; j <= database.test_count; ++j) {
      const float p = database.probabilities.Get(i, j);
      const ValueLogs::Logs& value_logs = logs.Of(p);
      const size_t at = 2 * ((static_cast<size_t>(i) - 1) * tests + static_cast<size_t>(j) - 1);
      logs_[at] = value_logs[0];
      logs_[at + 1] = value_logs[1];
      if (with_perfect_) perfect = Stored(double(perfect) + value_logs[p >= kHalfScale]);
    }
    perfect_logs_[static_cast<size_t>(i) - 1] = perfect;
  }
}

ScoreTable IsolateScorer::Score(const IsolateResults& results) const {
  // Where each done test's logarithm lies within a species' logs, in the order of the tests.
  const size_t tests = static_cast<size_t>(std::max<int16_t>(database_.test_count, 0));
  std::vector<size_t> done;
  done.reserve(tests);
  for (size_t j = 0; j < tests; ++j) {
    const char result = results.Code(static_cast<int>(j) + 1);
    if (result != '0') done.push_back(2 * j + (result == '+' ? 1 : 0));
  }
  ScoreTable table;
  table.rows.resize(SpeciesRows(database_));
  for (size_t i = 0; i < table.rows.size(); ++i) {
    const double* species_logs = logs_.data() + 2 * tests * i;
    float score = 0.0f;
    for (const size_t at : done) score = Stored(double(score) + species_logs[at]);
    ScoreRow& row = table.rows[i];
    row.score = score;
    row.species = static_cast<float>(i + 1);
    row.perfect = perfect_logs_[i];
  }
  FinishScores(with_perfect_, &table);
  return table;
}

float PerfectShare(const ScoreTable& scores, int species) {
  if (!(scores.perfect_sum > 0.0f)) return 0.0f;
  return static_cast<float>(double(scores.Row(species).perfect) / double(scores.perfect_sum));
}

}  // namespace talvorx
