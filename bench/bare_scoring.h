// What the identify yardsticks share besides their loops over species: the group's logarithms
// test by test, an isolate line's done tests, and the best match from the exponentials.
//
// Every value keeps the program's roundings: each sum is single precision, evaluated in double
// and rounded at each step, the steps taken in the order of the tests, and of the species.
#ifndef TALVORX_BENCH_BARE_SCORING_H_
#define TALVORX_BENCH_BARE_SCORING_H_

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bare_files.h"

namespace talvorx_bare {

// The window the log scores are moved into, by steps of 4.
inline constexpr float kWindowHigh = 80.0f;
inline constexpr float kWindowLow = -80.0f;
inline constexpr double kWindowStep = 4.0;
// A species is shown when its identification score is at least this.
inline constexpr float kShownScore = 0.01f;
// The largest log score whose exponentials, summed over all species, stay finite.
inline constexpr double kLargestSummableLog = 88.0;

// A group read for scoring: at j S + i the logarithm species i adds for "+" (positive) and "-"
// (negative) on test j, and each species' perfect column: the more probable result's
// logarithm, summed over all tests.
struct GroupLogs {
  std::vector<std::string_view> names;
  size_t species = 0;
  size_t tests = 0;
  std::vector<double> positive;
  std::vector<double> negative;
  std::vector<float> perfect;
};

// False when the files do not match: no species, or fewer values than species times tests.
inline bool ReadGroupLogs(const std::string& organisms, const std::string& tests,
                          const std::string& probabilities, GroupLogs* group) {
  group->names = Lines(organisms);
  group->species = group->names.size();
  group->tests = Lines(tests).size();
  const size_t species = group->species;
  const std::vector<float> values = Values(probabilities);
  if (species == 0 || values.size() < species * group->tests) return false;
  group->positive.resize(species * group->tests);
  group->negative.resize(species * group->tests);
  group->perfect.assign(species, 0.0f);
  for (size_t j = 0; j < group->tests; ++j) {
    for (size_t i = 0; i < species; ++i) {
      const double p = values[i * group->tests + j];
      const size_t cell = j * species + i;
      group->positive[cell] = std::log(p);
      group->negative[cell] = std::log(10.0 - p);
      const double more_probable = p >= 5.0 ? group->positive[cell] : group->negative[cell];
      group->perfect[i] = static_cast<float>(double(group->perfect[i]) + more_probable);
    }
  }
  return true;
}

// An isolate line, STRAIN,RESULTS: the strain, and into done (room for one a test) the
// logarithms of each done test in order; their count. kSkippedLine for a line to skip: empty, a
// comment ("#"), without a comma, or whose results do not fit the tests (blanks among them do
// not count).
inline constexpr size_t kSkippedLine = ~size_t{0};
inline size_t DoneTests(std::string_view line, const GroupLogs& group, std::string_view* strain,
                        const double** done) {
  if (line.empty() || line[0] == '#') return kSkippedLine;
  const size_t comma = line.rfind(',');
  if (comma == std::string_view::npos) return kSkippedLine;
  *strain = line.substr(0, comma);
  size_t count = 0;
  size_t j = 0;
  for (const char result : line.substr(comma + 1)) {
    if (result == ' ' || j == group.tests) continue;
    // Written whatever the result and kept when the test is done: the results follow no
    // pattern a branch could learn.
    const bool positive = result == '+';
    done[count] = (positive ? group.positive.data() : group.negative.data()) + j * group.species;
    count += positive | (result == '-');
    ++j;
  }
  return j == group.tests ? count : kSkippedLine;
}

// Where a window scan found the first score outside: above (+1), below (-1) or none (0).
inline int OutsideAt(float score) {
  if (score > kWindowHigh) return 1;
  if (score < kWindowLow && score != -INFINITY) return -1;
  return 0;
}

// The moves of the window, given a scan for the first score outside, a move of every score by
// an amount and the highest score: the first score outside decides each move; when it asks to
// undo the move before, the scores come down until the highest is at most 80, and stop there.
template <typename FirstOutside, typename MoveAll, typename Highest>
void MoveIntoWindow(size_t species, FirstOutside first_outside, MoveAll move_all,
                    Highest highest_of) {
  int previous_move = 0;
  for (;;) {
    const int outside = first_outside();
    if (outside == 0) break;
    if (previous_move != 0 && outside != previous_move) {
      float highest = highest_of();
      while (highest > kWindowHigh) {
        move_all(-kWindowStep);
        highest = static_cast<float>(double(highest) - kWindowStep);
      }
      break;
    }
    move_all(outside > 0 ? -kWindowStep : kWindowStep);
    previous_move = outside;
  }
  // Only a group of thousands of species moves further.
  const double log_species = std::log(static_cast<double>(species));
  if (double(kWindowHigh) + log_species <= kLargestSummableLog) return;
  float highest = highest_of();
  while (double(highest) + log_species > kLargestSummableLog) {
    move_all(-kWindowStep);
    highest = static_cast<float>(double(highest) - kWindowStep);
  }
}

// The best match of one isolate: its species (from 0), identification score and perfect share.
struct BestMatch {
  size_t species = 0;
  float score = 0.0f;
  float perfect_share = 0.0f;
};

// From the log scores after the window, their exponentials (likelihoods) and the relative
// likelihoods exp(score - perfect): the sums in species order, the first of the highest
// identification scores, and its perfect share. False when no species reaches kShownScore.
inline bool FindBestMatch(const GroupLogs& group, const float* scores, const float* likelihoods,
                          float* relatives, BestMatch* best) {
  const size_t species = group.species;
  float score_sum = 0.0f;
  float perfect_sum = 0.0f;
  size_t highest = 0;
  for (size_t i = 0; i < species; ++i) {
    score_sum = static_cast<float>(double(score_sum) + double(likelihoods[i]));
    perfect_sum = static_cast<float>(double(perfect_sum) + double(relatives[i]));
    if (likelihoods[i] > likelihoods[highest]) highest = i;
  }
  if (!std::isnormal(perfect_sum)) {
    // Too small for single precision: each relative to the largest instead.
    double largest = -INFINITY;
    for (size_t i = 0; i < species; ++i) {
      largest = std::fmax(largest, double(scores[i]) - double(group.perfect[i]));
    }
    perfect_sum = 0.0f;
    for (size_t i = 0; i < species; ++i) {
      const double log = double(scores[i]) - double(group.perfect[i]);
      relatives[i] = static_cast<float>(std::exp(log - largest));
      perfect_sum = static_cast<float>(double(perfect_sum) + double(relatives[i]));
    }
  }
  const auto normalised = [&](size_t i) {
    return static_cast<float>(double(likelihoods[i]) / double(score_sum));
  };
  // An earlier species whose likelihood is a little lower may have the same score once
  // divided: the first of them is the best match.
  const float top = normalised(highest);
  for (size_t i = 0; i < highest; ++i) {
    if (double(likelihoods[i]) >= double(likelihoods[highest]) * (1.0 - 0x1p-20) &&
        normalised(i) == top) {
      highest = i;
      break;
    }
  }
  if (!(top >= kShownScore)) return false;
  best->species = highest;
  best->score = top;
  best->perfect_share = perfect_sum > 0.0f
                            ? static_cast<float>(double(relatives[highest]) / double(perfect_sum))
                            : 0.0f;
  return true;
}

// value to seven significant digits, rounded half up on its exact decimal expansion. printf
// rounds a tie to even; a tie is a single value whose eighth digit is a 5 ending it, so it lies
// where the value times a power of ten below 10^12 is exact, and is nudged up there.
inline double SevenDigitsHalfUp(float value) {
  const double exact = value;
  if (!(exact > 0.0)) return exact;
  const int places = 6 - static_cast<int>(std::floor(std::log10(exact)));
  if (places < 0 || places > 11) return exact;
  const double scaled = exact * std::pow(10.0, places);
  return scaled - std::floor(scaled) == 0.5 ? std::nextafter(exact, INFINITY) : exact;
}

// STRAIN,SPECIES,SCORE,SHARE: the score rounded half up to three decimals, the share to seven
// significant digits.
inline void AppendBestMatch(std::string_view strain, const GroupLogs& group, const BestMatch& best,
                            std::string* out) {
  out->append(strain);
  *out += ',';
  out->append(group.names[best.species]);
  const auto thousandths = static_cast<unsigned long long>(double(best.score) * 1000.0 + 0.5);
  char number[64];
  const int length = std::snprintf(number, sizeof number, ",%llu.%03llu,%.7g\n", thousandths / 1000,
                                   thousandths % 1000, SevenDigitsHalfUp(best.perfect_share));
  out->append(number, static_cast<size_t>(length));
}

}  // namespace talvorx_bare

#endif  // TALVORX_BENCH_BARE_SCORING_H_
