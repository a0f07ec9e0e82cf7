#include "ident/log_weights.h"

#include <algorithm>
#include <cmath>

namespace talvorx {

std::vector<double> LogWeights(const std::vector<double>& weights) {
  std::vector<double> logs;
  if (weights.empty()) return logs;
  // Dividing by the largest first keeps each quotient at most 1, and exactly 1 for the largest.
  const double largest = *std::max_element(weights.begin(), weights.end());
  logs.reserve(weights.size());
  for (const double weight : weights) logs.push_back(std::log(weight / largest));
  return logs;
}

}  // namespace talvorx
