#include "ident/score.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "db/probability_scale.h"
#include "ident/single_exp.h"

namespace talvorx {

namespace {

// The constants of the computation, all single precision.
constexpr float kWindowHigh = 80.0f;
constexpr float kWindowLow = -80.0f;
constexpr float kWindowStep = 4.0f;

// The largest value whose exponential, added up over every species, stays finite in single
// precision: ln(FLT_MAX) is 88.72. Groups up to e^8 (2980) species never come near it.
constexpr double kLargestSummableLog = 88.0;

// Every stored value is single precision; each step is evaluated in double and rounded.
float Stored(double value) { return static_cast<float>(value); }

// The window works on the scores alone, side by side, so that each move is one loop the
// compiler turns into vector instructions.
void MoveAll(std::vector<float>* scores, double amount) {
  for (float& score : *scores) score = Stored(double(score) + amount);
}

// +1 when the first row outside the window lies above it, -1 when below, 0 when none is outside.
int FirstOutsideWindow(const std::vector<float>& scores) {
  for (const float score : scores) {
    if (score > kWindowHigh) return 1;
    if (score < kWindowLow && score != -std::numeric_limits<float>::infinity()) return -1;
  }
  return 0;
}

float Highest(const std::vector<float>& scores) {
  float highest = -std::numeric_limits<float>::infinity();
  for (const float score : scores) highest = std::max(highest, score);
  return highest;
}

// The index of each distinct value met, by its bits: a group's table holds few distinct values
// (41 in catalogue row 1, about a thousand in a large one), so each value's logarithms are
// taken once. Open addressing in a table kept at most half full, so that most searches end at
// the first slot; it starts at 4,096 slots and doubles when it must.
class DistinctValues {
 public:
  DistinctValues() : slot_bits_(kFirstSlotBits), slots_(size_t{1} << slot_bits_) {}

  // The index of value: that of the first equal value met, or the next free one.
  uint32_t IndexOf(float value) {
    const uint32_t key = std::bit_cast<uint32_t>(value);
    Slot* slot = &slots_[FindSlot(key)];
    if (slot->index != kEmpty) return slot->index;
    if (2 * (count_ + 1) > slots_.size()) {
      Grow();
      slot = &slots_[FindSlot(key)];
    }
    *slot = Slot{key, count_};
    return count_++;
  }

 private:
  static constexpr int kFirstSlotBits = 12;
  static constexpr uint32_t kEmpty = 0xFFFFFFFF;

  // A value's bits and its index, side by side so that a probe reads one place.
  struct Slot {
    uint32_t key = 0;
    uint32_t index = kEmpty;  // kEmpty in a free slot
  };

  size_t FindSlot(uint32_t key) const {
    const size_t last = slots_.size() - 1;  // the size is a power of two
    // The high bits of the product, which every bit of the key reaches.
    size_t slot = static_cast<size_t>((key * 2654435761u) >> (32 - slot_bits_));
    while (slots_[slot].index != kEmpty && slots_[slot].key != key) slot = (slot + 1) & last;
    return slot;
  }

  void Grow() {
    std::vector<Slot> slots = std::move(slots_);
    ++slot_bits_;
    slots_.assign(size_t{1} << slot_bits_, Slot{});
    for (const Slot& slot : slots) {
      if (slot.index != kEmpty) slots_[FindSlot(slot.key)] = slot;
    }
  }

  int slot_bits_;
  std::vector<Slot> slots_;
  uint32_t count_ = 0;
};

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
  // Column 1's exponentials all at once: their arguments are single precision.
  std::vector<float> log_scores(table->rows.size());
  std::vector<float> likelihoods(table->rows.size());
  for (size_t i = 0; i < table->rows.size(); ++i) log_scores[i] = table->rows[i].score;
  SinglePrecisionExps(log_scores.data(), log_scores.size(), likelihoods.data());
  for (size_t i = 0; i < table->rows.size(); ++i) {
    ScoreRow& row = table->rows[i];
    if (with_perfect) {
      perfect_logs.push_back(double(row.score) - double(row.perfect));
      row.perfect = Stored(std::exp(perfect_logs.back()));
    }
    row.score = likelihoods[i];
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
  std::vector<float> rows(table->rows.size());
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = table->rows[i].score;
  int previous_move = 0;
  for (;;) {
    const int outside = FirstOutsideWindow(rows);
    if (outside == 0) break;
    if (previous_move != 0 && outside != previous_move) {
      // The scan asks to undo the move before it: the scores lie too far apart for any common
      // shift, and the two rules would take turns for ever. The highest comes down to 80 at
      // most; the lowest stay below -80, their exponentials vanish and they are not selected.
      // A move is monotonic in each score, so the highest after it is the highest moved.
      float highest = Highest(rows);
      while (highest > kWindowHigh) {
        MoveAll(&rows, -double(kWindowStep));
        highest = Stored(double(highest) - double(kWindowStep));
      }
      break;
    }
    MoveAll(&rows, outside > 0 ? -double(kWindowStep) : double(kWindowStep));
    previous_move = outside;
  }
  // A group of several thousand species could still overflow the sums with scores near 80.
  const double log_species = std::log(static_cast<double>(std::max<size_t>(rows.size(), 1)));
  float highest = Highest(rows);
  while (double(highest) + log_species > kLargestSummableLog) {
    MoveAll(&rows, -double(kWindowStep));
    highest = Stored(double(highest) - double(kWindowStep));
  }
  for (size_t i = 0; i < rows.size(); ++i) table->rows[i].score = rows[i];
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
  return static_cast<size_t>(std::max<int32_t>(database.species_count, 0));
}

}  // namespace

namespace {

// One test's step of the test-major sums: for every species i of the column, sums[i] becomes
// sums[i] plus logs[cells[i]], evaluated in double and stored as Sum. Each species'
// sum takes its own step only, so its roundings are those of the sum taken species by species;
// the loop over species is what the compiler turns into vector instructions.
template <typename Sum>
void AddTestLogs(const uint32_t* cells, size_t species, const double* logs, Sum* sums) {
  for (size_t i = 0; i < species; ++i) {
    sums[i] = static_cast<Sum>(double(sums[i]) + logs[cells[i]]);
  }
}

}  // namespace

IsolateScorer::IsolateScorer(const GroupDatabase& database, Edition edition)
    : species_count_(SpeciesRows(database)),
      test_count_(static_cast<size_t>(std::max<int32_t>(database.test_count, 0))),
      with_perfect_(HasPerfectScore(edition)) {
  cell_values_.resize(species_count_ * test_count_);
  perfect_logs_.assign(species_count_, 0.0f);
  // Column 3 adds, on every test whatever the results, the logarithm of the value's more
  // probable result.
  std::vector<double> more_probable;
  DistinctValues distinct;
  for (size_t i = 0; i < species_count_; ++i) {
    for (size_t j = 0; j < test_count_; ++j) {
      const float p = database.probabilities.Get(static_cast<int>(i) + 1, static_cast<int>(j) + 1);
      const uint32_t index = distinct.IndexOf(p);
      if (index == more_probable.size()) {
        negative_logs_.push_back(LogNegative(p));
        positive_logs_.push_back(LogPositive(p));
        more_probable.push_back(p >= kHalfScale ? positive_logs_.back() : negative_logs_.back());
        const double larger = std::max(positive_logs_.back(), negative_logs_.back());
        negative_deficits_.push_back(negative_logs_.back() - larger);
        positive_deficits_.push_back(positive_logs_.back() - larger);
      }
      cell_values_[j * species_count_ + i] = index;
    }
  }
  if (!with_perfect_) return;
  for (size_t j = 0; j < test_count_; ++j) {
    AddTestLogs(TestCells(j), species_count_, more_probable.data(), perfect_logs_.data());
  }
}

IsolateScorer::IsolateScorer(const GroupDatabase& database, Edition edition,
                             std::vector<double> log_weights)
    : IsolateScorer(database, edition) {
  if (!log_weights.empty()) log_weights.resize(species_count_, 0.0);
  log_weights_ = std::move(log_weights);
}

std::vector<float> IsolateScorer::SumsOfLogs(const IsolateResults& results) const {
  // Column 1 of every species, summed over the done tests in their order.
  std::vector<float> sums(species_count_, 0.0f);
  for (size_t j = 0; j < test_count_; ++j) {
    const Result result = results.Of(static_cast<int>(j) + 1);
    if (result == Result::kNotDone) continue;
    const std::vector<double>& logs = result == Result::kPositive ? positive_logs_ : negative_logs_;
    AddTestLogs(TestCells(j), species_count_, logs.data(), sums.data());
  }
  return sums;
}

void IsolateScorer::AddLogWeights(std::vector<float>* sums) const {
  for (size_t i = 0; i < species_count_; ++i) {
    (*sums)[i] = Stored(double((*sums)[i]) + log_weights_[i]);
  }
}

std::vector<float> IsolateScorer::LogScores(const IsolateResults& results) const {
  std::vector<float> sums = SumsOfLogs(results);
  if (!log_weights_.empty()) AddLogWeights(&sums);
  return sums;
}

ScoreTable IsolateScorer::FinishedTable(const std::vector<float>& sums, bool with_perfect) const {
  ScoreTable table;
  table.rows.resize(species_count_);
  for (size_t i = 0; i < species_count_; ++i) {
    table.rows[i] = ScoreRow{sums[i], static_cast<float>(i + 1), perfect_logs_[i]};
  }
  FinishScores(with_perfect, &table);
  return table;
}

ScoreTable IsolateScorer::Score(const IsolateResults& results) const {
  std::vector<float> sums = SumsOfLogs(results);
  if (log_weights_.empty()) return FinishedTable(sums, with_perfect_);
  // The perfect score does not depend on the prior: it is that of the isolate scored without
  // one, bit for bit.
  ScoreTable plain;
  if (with_perfect_) plain = FinishedTable(sums, true);
  AddLogWeights(&sums);
  ScoreTable table = FinishedTable(sums, false);
  if (with_perfect_) {
    table.perfect_sum = plain.perfect_sum;
    for (size_t i = 0; i < species_count_; ++i) table.rows[i].perfect = plain.rows[i].perfect;
  }
  return table;
}

void IsolateScorer::BestMatchesWith(const IsolateResults& results, int test, BestAfter* positive,
                                    BestAfter* negative) const {
  const size_t added = static_cast<size_t>(test) - 1;
  std::vector<float> before(species_count_, 0.0f);
  const auto add_test = [&](size_t j, Result result, std::vector<float>* sums) {
    const std::vector<double>& logs = result == Result::kPositive ? positive_logs_ : negative_logs_;
    AddTestLogs(TestCells(j), species_count_, logs.data(), sums->data());
  };
  for (size_t j = 0; j < added && j < test_count_; ++j) {
    const Result result = results.Of(static_cast<int>(j) + 1);
    if (result != Result::kNotDone) add_test(j, result, &before);
  }
  std::vector<float> with_positive = before;
  std::vector<float> with_negative = std::move(before);
  if (added < test_count_) {
    add_test(added, Result::kPositive, &with_positive);
    add_test(added, Result::kNegative, &with_negative);
  }
  // The tests after it add the same to both: each cell is read once for the two.
  for (size_t j = added + 1; j < test_count_; ++j) {
    const Result result = results.Of(static_cast<int>(j) + 1);
    if (result == Result::kNotDone) continue;
    const double* logs =
        result == Result::kPositive ? positive_logs_.data() : negative_logs_.data();
    const uint32_t* cells = TestCells(j);
    for (size_t i = 0; i < species_count_; ++i) {
      const double log = logs[cells[i]];
      with_positive[i] = Stored(double(with_positive[i]) + log);
      with_negative[i] = Stored(double(with_negative[i]) + log);
    }
  }
  *positive = BestOfSums(std::move(with_positive));
  *negative = BestOfSums(std::move(with_negative));
}

BestAfter IsolateScorer::BestOfSums(std::vector<float> sums) const {
  if (!log_weights_.empty()) AddLogWeights(&sums);
  ScoreTable table;
  table.rows.resize(species_count_);
  for (size_t i = 0; i < species_count_; ++i) {
    table.rows[i] = ScoreRow{sums[i], static_cast<float>(i + 1), 0.0f};
  }
  ShiftIntoWindow(&table);
  ComputeExponentials(false, &table);
  Normalise(&table);
  // The ranking leaves the first of the highest scores in database order at the top, and the
  // best match without candidates is that one too.
  BestAfter best;
  for (size_t i = 0; i < species_count_; ++i) {
    if (best.species == 0 || table.rows[i].score > best.score) {
      best = BestAfter{static_cast<int>(i) + 1, table.rows[i].score};
    }
  }
  return best;
}

double IsolateScorer::TypicalityLog(const IsolateResults& results, int species) const {
  double log = 0.0;
  TypicalityLogs(results, &species, 1, &log);
  return log;
}

void IsolateScorer::TypicalityLogs(const IsolateResults& results, const int* species, size_t count,
                                   double* logs) const {
  std::fill(logs, logs + count, 0.0);
  for (size_t j = 0; j < test_count_; ++j) {
    const Result result = results.Of(static_cast<int>(j) + 1);
    if (result == Result::kNotDone) continue;
    const double* deficits =
        result == Result::kPositive ? positive_deficits_.data() : negative_deficits_.data();
    const uint32_t* cells = TestCells(j);
    for (size_t k = 0; k < count; ++k) {
      logs[k] += deficits[cells[static_cast<size_t>(species[k] - 1)]];
    }
  }
}

float PerfectShare(const ScoreTable& scores, int species) {
  if (!(scores.perfect_sum > 0.0f)) return 0.0f;
  return static_cast<float>(double(scores.Row(species).perfect) / double(scores.perfect_sum));
}

}  // namespace talvorx
