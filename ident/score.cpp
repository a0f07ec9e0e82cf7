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
constexpr float kMinusInfinity = -std::numeric_limits<float>::infinity();

// The largest value whose exponential, added up over every species, stays finite in single
// precision: ln(FLT_MAX) is 88.72. Groups up to e^8 (2980) species never come near it.
constexpr double kLargestSummableLog = 88.0;

// Every stored value is single precision; each step is evaluated in double and rounded.
float Stored(double value) { return static_cast<float>(value); }

// A single-precision sum of two floats: the float nearest their exact sum, which is also what
// evaluating it in double precision and rounding gives (a double holds more than twice a float's
// digits, so the two roundings never differ from one), without the two conversions.
float SingleSum(float a, float b) { return a + b; }

// The window works on the scores alone, side by side, so that each move is one loop the
// compiler turns into vector instructions. A move by 4 is a single-precision sum as above.
void MoveAll(float* scores, size_t count, float amount) {
  for (size_t i = 0; i < count; ++i) scores[i] = SingleSum(scores[i], amount);
}

// Whether a score lies outside the window: minus infinity (a species a prior gives weight 0)
// never does.
bool Above(float score) { return score > kWindowHigh; }
bool Below(float score) { return score < kWindowLow && score != kMinusInfinity; }

// +1 when the first row outside the window lies above it, -1 when below, 0 when none is outside.
// Blocks of scores are looked at whole, in a loop without branches, until one holds a score
// outside; that block is then searched score by score.
int FirstOutsideWindow(const float* scores, size_t count) {
  constexpr size_t kBlock = 32;
  size_t start = 0;
  for (; start + kBlock <= count; start += kBlock) {
    int outside = 0;
    for (size_t i = start; i < start + kBlock; ++i) outside |= Above(scores[i]) | Below(scores[i]);
    if (outside != 0) break;
  }
  for (size_t i = start; i < count; ++i) {
    if (Above(scores[i])) return 1;
    if (Below(scores[i])) return -1;
  }
  return 0;
}

// The highest score, or minus infinity for none. Eight running maxima side by side, so that the
// loop is vectorised; a maximum does not depend on the order it is taken in.
float Highest(const float* scores, size_t count) {
  constexpr size_t kLanes = 8;
  float lanes[kLanes];
  std::fill(lanes, lanes + kLanes, kMinusInfinity);
  size_t i = 0;
  for (; i + kLanes <= count; i += kLanes) {
    for (size_t k = 0; k < kLanes; ++k)
      lanes[k] = lanes[k] < scores[i + k] ? scores[i + k] : lanes[k];
  }
  float highest = kMinusInfinity;
  for (; i < count; ++i) highest = std::max(highest, scores[i]);
  for (const float lane : lanes) highest = std::max(highest, lane);
  return highest;
}

// ShiftIntoWindow on the scores alone; log_species is ln of their count (at least 1).
void ShiftScoresIntoWindow(float* scores, size_t count, double log_species) {
  int previous_move = 0;
  for (;;) {
    const int outside = FirstOutsideWindow(scores, count);
    if (outside == 0) break;
    if (previous_move != 0 && outside != previous_move) {
      // The scan asks to undo the move before it: the scores lie too far apart for any common
      // shift, and the two rules would take turns for ever. The highest comes down to 80 at
      // most; the lowest stay below -80, their exponentials vanish and they are not selected.
      // A move is monotonic in each score, so the highest after it is the highest moved.
      float highest = Highest(scores, count);
      while (highest > kWindowHigh) {
        MoveAll(scores, count, -kWindowStep);
        highest = SingleSum(highest, -kWindowStep);
      }
      break;
    }
    MoveAll(scores, count, outside > 0 ? -kWindowStep : kWindowStep);
    previous_move = outside;
  }
  // A group of several thousand species could still overflow the sums with scores near 80.
  float highest = Highest(scores, count);
  while (double(highest) + log_species > kLargestSummableLog) {
    MoveAll(scores, count, -kWindowStep);
    highest = SingleSum(highest, -kWindowStep);
  }
}

double LogOfCount(size_t count) {
  return std::log(static_cast<double>(std::max<size_t>(count, 1)));
}

// The sum, species after species in their order, of the single-precision values.
float SingleSumOf(const float* values, size_t count) {
  float sum = 0.0f;
  for (size_t i = 0; i < count; ++i) sum = SingleSum(sum, values[i]);
  return sum;
}

// When the relative likelihoods are too small for single precision their sum is 0 or subnormal
// and their quotients are lost. The same quotients then come from the logarithms, each
// likelihood taken relative to the largest, which becomes 1: a perfect match shows 1. Returns
// their sum.
float RelativeToLargest(const std::vector<double>& perfect_logs, float* perfect) {
  const double largest = *std::max_element(perfect_logs.begin(), perfect_logs.end());
  float sum = 0.0f;
  for (size_t i = 0; i < perfect_logs.size(); ++i) {
    perfect[i] = Stored(std::exp(perfect_logs[i] - largest));
    sum = SingleSum(sum, perfect[i]);
  }
  return sum;
}

// values[i] / sum, evaluated in double and rounded, for every value.
void DivideAll(float* values, size_t count, float sum) {
  const double divisor = sum;
  for (size_t i = 0; i < count; ++i) values[i] = Stored(double(values[i]) / divisor);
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
  std::vector<float> scores(table->rows.size());
  for (size_t i = 0; i < scores.size(); ++i) scores[i] = table->rows[i].score;
  ShiftScoresIntoWindow(scores.data(), scores.size(), LogOfCount(scores.size()));
  for (size_t i = 0; i < scores.size(); ++i) table->rows[i].score = scores[i];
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

size_t SpeciesRows(const GroupDatabase& database) {
  return static_cast<size_t>(std::max<int32_t>(database.species_count, 0));
}

}  // namespace

IsolateScorer::IsolateScorer(const GroupDatabase& database, Edition edition,
                             std::vector<double> log_weights, ScoringPath path, ScorerTables tables)
    : species_count_(SpeciesRows(database)),
      test_count_(static_cast<size_t>(std::max<int32_t>(database.test_count, 0))),
      with_perfect_(HasPerfectScore(edition)),
      path_(ProcessorRuns(path) ? path : ScoringPath::kBaseline),
      log_species_(LogOfCount(species_count_)),
      whole_(tables == ScorerTables::kWhole) {
  if (!log_weights.empty()) log_weights.resize(species_count_, 0.0);
  log_weights_ = std::move(log_weights);
  const size_t cells = species_count_ * test_count_;
  if (whole_) {
    positive_logs_.resize(cells);
    negative_logs_.resize(cells);
  } else {
    cell_values_.resize(cells);
  }
  // Each distinct value's logarithms are taken once. The cells are visited test by test, the
  // order they are kept in, and column 3 is summed as each test's cells are written: it adds, on
  // every test whatever the results, the logarithm of the value's more probable result.
  DistinctValues distinct;
  perfect_logs_.assign(species_count_, 0.0f);
  std::vector<double> more_probable(with_perfect_ ? species_count_ : 0);
  for (size_t j = 0; j < test_count_; ++j) {
    for (size_t i = 0; i < species_count_; ++i) {
      const float p = database.probabilities.Get(static_cast<int>(i) + 1, static_cast<int>(j) + 1);
      const uint32_t index = distinct.IndexOf(p);
      if (index == distinct_positive_.size()) {
        distinct_positive_.push_back(LogPositive(p));
        distinct_negative_.push_back(LogNegative(p));
      }
      const size_t cell = j * species_count_ + i;
      if (whole_) {
        positive_logs_[cell] = distinct_positive_[index];
        negative_logs_[cell] = distinct_negative_[index];
      } else {
        cell_values_[cell] = index;
      }
      if (with_perfect_) {
        more_probable[i] = p >= kHalfScale ? distinct_positive_[index] : distinct_negative_[index];
      }
    }
    if (with_perfect_) {
      AddLogs(path_, more_probable.data(), species_count_, perfect_logs_.data());
    }
  }
  // The whole tables hold every cell's logarithms themselves.
  if (whole_) {
    distinct_positive_ = {};
    distinct_negative_ = {};
  }
}

const double* IsolateScorer::TestLogs(size_t j, Result result, Column* column) const {
  if (whole_) {
    const std::vector<double>& logs = result == Result::kPositive ? positive_logs_ : negative_logs_;
    return logs.data() + j * species_count_;
  }
  const std::vector<double>& logs =
      result == Result::kPositive ? distinct_positive_ : distinct_negative_;
  const uint32_t* cells = cell_values_.data() + j * species_count_;
  column->resize(species_count_);
  for (size_t i = 0; i < species_count_; ++i) (*column)[i] = logs[cells[i]];
  return column->data();
}

std::vector<float> IsolateScorer::SumsOfLogs(const IsolateResults& results) const {
  // Column 1 of every species, summed over the done tests in their order.
  std::vector<float> sums(species_count_, 0.0f);
  Column column;
  for (size_t j = 0; j < test_count_; ++j) {
    const Result result = results.Of(static_cast<int>(j) + 1);
    if (result == Result::kNotDone) continue;
    AddLogs(path_, TestLogs(j, result, &column), species_count_, sums.data());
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

ScoreTable IsolateScorer::FinishedTable(std::vector<float> scores, bool with_perfect) const {
  const size_t count = species_count_;
  ShiftScoresIntoWindow(scores.data(), count, log_species_);
  // Column 1's exponentials, their sum and the normalisation.
  std::vector<float> likelihoods(count);
  SinglePrecisionExps(scores.data(), count, likelihoods.data(), path_);
  ScoreTable table;
  // Column 3: the exponential of column 1 minus column 3, the logarithm of each species'
  // likelihood relative to a perfect match's. Its sum runs over every species, so every one is
  // taken, whichever the output shows.
  std::vector<float> perfect;
  if (with_perfect) {
    std::vector<double> relative_logs(count);
    for (size_t i = 0; i < count; ++i) {
      relative_logs[i] = double(scores[i]) - double(perfect_logs_[i]);
    }
    perfect.resize(count);
    SinglePrecisionExpsOfDoubles(relative_logs.data(), count, perfect.data(), path_);
    // Both sums in one loop: two independent chains of additions, each in species order.
    float score_sum = 0.0f;
    float perfect_sum = 0.0f;
    for (size_t i = 0; i < count; ++i) {
      score_sum = SingleSum(score_sum, likelihoods[i]);
      perfect_sum = SingleSum(perfect_sum, perfect[i]);
    }
    table.score_sum = score_sum;
    table.perfect_sum = perfect_sum;
    if (count > 0 && !std::isnormal(table.perfect_sum)) {
      table.perfect_sum = RelativeToLargest(relative_logs, perfect.data());
    }
  } else {
    table.score_sum = SingleSumOf(likelihoods.data(), count);
  }
  // After the window the highest log score is at least -80, so the sum holds an exponential of
  // at least e^-80 (well within single precision) and is positive.
  DivideAll(likelihoods.data(), count, table.score_sum);
  table.rows.resize(count);
  for (size_t i = 0; i < count; ++i) {
    table.rows[i] = ScoreRow{likelihoods[i], static_cast<float>(i + 1),
                             with_perfect ? perfect[i] : perfect_logs_[i]};
  }
  SelectCandidates(&table);
  RankCandidates(&table);
  return table;
}

ScoreTable IsolateScorer::Score(const IsolateResults& results) const {
  std::vector<float> sums = SumsOfLogs(results);
  if (log_weights_.empty()) return FinishedTable(std::move(sums), with_perfect_);
  // The perfect score does not depend on the prior: it is that of the isolate scored without
  // one, bit for bit.
  ScoreTable plain;
  if (with_perfect_) plain = FinishedTable(sums, true);
  AddLogWeights(&sums);
  ScoreTable table = FinishedTable(std::move(sums), false);
  if (with_perfect_) {
    table.perfect_sum = plain.perfect_sum;
    for (size_t i = 0; i < species_count_; ++i) table.rows[i].perfect = plain.rows[i].perfect;
  }
  return table;
}

ScoreTable IsolateScorer::IdentificationScores(const IsolateResults& results) const {
  std::vector<float> sums = SumsOfLogs(results);
  if (!log_weights_.empty()) AddLogWeights(&sums);
  ScoreTable table = FinishedTable(std::move(sums), false);
  for (ScoreRow& row : table.rows) row.perfect = 0.0f;
  return table;
}

void IsolateScorer::BestMatchesWith(const IsolateResults& results, int test, BestAfter* positive,
                                    BestAfter* negative) const {
  const size_t added = static_cast<size_t>(test) - 1;
  std::vector<float> before(species_count_, 0.0f);
  Column column;
  for (size_t j = 0; j < added && j < test_count_; ++j) {
    const Result result = results.Of(static_cast<int>(j) + 1);
    if (result != Result::kNotDone) {
      AddLogs(path_, TestLogs(j, result, &column), species_count_, before.data());
    }
  }
  std::vector<float> with_positive = before;
  std::vector<float> with_negative = std::move(before);
  if (added < test_count_) {
    AddLogs(path_, TestLogs(added, Result::kPositive, &column), species_count_,
            with_positive.data());
    AddLogs(path_, TestLogs(added, Result::kNegative, &column), species_count_,
            with_negative.data());
  }
  // The tests after it add the same to both: each cell is read once for the two.
  for (size_t j = added + 1; j < test_count_; ++j) {
    const Result result = results.Of(static_cast<int>(j) + 1);
    if (result == Result::kNotDone) continue;
    AddLogsToBoth(path_, TestLogs(j, result, &column), species_count_, with_positive.data(),
                  with_negative.data());
  }
  *positive = BestOfSums(std::move(with_positive));
  *negative = BestOfSums(std::move(with_negative));
}

BestAfter IsolateScorer::BestOfSums(std::vector<float> sums) const {
  if (!log_weights_.empty()) AddLogWeights(&sums);
  const size_t count = species_count_;
  ShiftScoresIntoWindow(sums.data(), count, log_species_);
  std::vector<float> likelihoods(count);
  SinglePrecisionExps(sums.data(), count, likelihoods.data(), path_);
  DivideAll(likelihoods.data(), count, SingleSumOf(likelihoods.data(), count));
  // The ranking leaves the first of the highest scores in database order at the top, and the
  // best match without candidates is that one too.
  BestAfter best;
  for (size_t i = 0; i < count; ++i) {
    if (best.species == 0 || likelihoods[i] > best.score) {
      best = BestAfter{static_cast<int>(i) + 1, likelihoods[i]};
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
  Column positive_column, negative_column;
  for (size_t j = 0; j < test_count_; ++j) {
    const Result result = results.Of(static_cast<int>(j) + 1);
    if (result == Result::kNotDone) continue;
    const double* positive = TestLogs(j, Result::kPositive, &positive_column);
    const double* negative = TestLogs(j, Result::kNegative, &negative_column);
    const double* met = result == Result::kPositive ? positive : negative;
    for (size_t k = 0; k < count; ++k) {
      const size_t i = static_cast<size_t>(species[k] - 1);
      // What the result adds less the larger of the value's two logarithms.
      logs[k] += met[i] - std::max(positive[i], negative[i]);
    }
  }
}

float PerfectShare(const ScoreTable& scores, int species) {
  if (!(scores.perfect_sum > 0.0f)) return 0.0f;
  return static_cast<float>(double(scores.Row(species).perfect) / double(scores.perfect_sum));
}

}  // namespace talvorx
