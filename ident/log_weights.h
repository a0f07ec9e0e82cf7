// A prior for the specimen as the scorer takes it: each species' weight as the logarithm of its
// share of the largest, so that species of equal weight are scored exactly as without a prior.
#ifndef TALVORX_IDENT_LOG_WEIGHTS_H_
#define TALVORX_IDENT_LOG_WEIGHTS_H_

#include <vector>

namespace talvorx {

// ln(w / w_max) for each weight w, in order: 0 for the largest (and for every weight when all are
// equal), minus infinity for a weight of 0. The weights are at least 0 and one is above 0.
std::vector<double> LogWeights(const std::vector<double>& weights);

}  // namespace talvorx

#endif  // TALVORX_IDENT_LOG_WEIGHTS_H_
