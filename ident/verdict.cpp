#include "ident/verdict.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace talvorx {

int BestMatch(const ScoreTable& scores) {
  if (scores.candidate_count > 0) return static_cast<int>(scores.Row(1).species);
  // Without candidates the rows still stand in database order.
  int best = 0;
  for (size_t k = 0; k < scores.rows.size(); ++k) {
    if (best == 0 || scores.rows[k].score > scores.Row(best).score) best = static_cast<int>(k) + 1;
  }
  return best;
}

Verdict DecideVerdict(const IsolateResults& results, const ScoreTable& scores,
                      double best_typicality_log, const VerdictThresholds& thresholds) {
  bool any_done = false;
  for (const Result result : results.results) any_done = any_done || result != Result::kNotDone;
  if (!any_done || scores.rows.empty()) return Verdict::kNoResults;
  // Compared as logarithms, so that a typicality too small for a double still counts; a
  // threshold of 0 never calls an isolate atypical.
  if (best_typicality_log < std::log(thresholds.atypical)) return Verdict::kAtypical;
  if (scores.candidate_count > 0 && double(scores.Row(1).score) >= thresholds.accept) {
    return Verdict::kIdentified;
  }
  return Verdict::kLowDiscrimination;
}

const char* VerdictText(Verdict verdict) {
  switch (verdict) {
    case Verdict::kNoResults:
      return "no results";
    case Verdict::kAtypical:
      return "atypical";
    case Verdict::kIdentified:
      return "identified";
    case Verdict::kLowDiscrimination:
      break;
  }
  return "low discrimination";
}

std::string TypicalityText(double typicality_log) {
  const double typicality = std::exp(typicality_log);
  if (typicality >= std::numeric_limits<double>::min()) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, typicality);
    return std::string(text, result.ptr);
  }
  // Below the doubles' normal range: ten to the power of the logarithm, split into a mantissa
  // from 1 to 10 and a whole exponent.
  const double decimal_log = typicality_log / std::log(10.0);
  double exponent = std::floor(decimal_log);
  double mantissa = std::pow(10.0, decimal_log - exponent);
  if (std::round(mantissa * 10.0) >= 100.0) {
    mantissa /= 10.0;
    exponent += 1.0;
  }
  char text[48];
  std::snprintf(text, sizeof text, "%.1fe%.0f", mantissa, exponent);
  return text;
}

}  // namespace talvorx
