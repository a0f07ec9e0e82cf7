// identify's reading of a prior for the specimen over random bytes, for a database of three
// species, with and without a default weight: it always ends; every fault is named at the file;
// a prior without faults gives every species a finite weight at least 0, one of them above 0,
// and scores that the scorer shares out over the species it weighs above 0.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "db/loader.h"
#include "fuzz/fuzz_input.h"
#include "ident/log_weights.h"
#include "ident/score.h"
#include "table/prior_weights.h"
#include "table/table_fault.h"

namespace {

const talvorx::GroupDatabase& Database() {
  static const talvorx::GroupDatabase database = [] {
    talvorx::DatabaseItems items;
    items.species_names = {"Alpha", "Beta coccus", "Gamma, var. 2"};
    items.test_names = {"T1", "T2"};
    items.values = {9.0f, 1.0f, 5.0f, 5.0f, 1.0f, 9.0f};
    return talvorx::BuildGroupDatabase(items, 3, 2, "  ");
  }();
  return database;
}

void ReadOnce(std::string_view bytes, std::optional<double> default_weight) {
  const talvorx::SpeciesPrior prior = talvorx::ReadSpeciesPrior(bytes, Database(), default_weight);
  for (const talvorx::Fault& fault : prior.faults) {
    const std::string line = talvorx::TableFaultLine("PRIOR", fault);
    talvorx::Require(line.rfind("PRIOR", 0) == 0, "a fault begins with the file");
    talvorx::Require(line.find(": error: ") != std::string::npos, "a fault is an error");
  }
  if (!prior.faults.empty()) {
    talvorx::Require(prior.weights.empty(), "a prior with faults has no weights");
    return;
  }
  talvorx::Require(prior.weights.size() == 3, "a weight for every species");
  bool above_zero = false;
  for (const double weight : prior.weights) {
    talvorx::Require(std::isfinite(weight) && weight >= 0.0, "weights are finite, at least 0");
    above_zero = above_zero || weight > 0.0;
  }
  talvorx::Require(above_zero, "a weight above 0");
  const talvorx::IsolateScorer scorer(Database(), talvorx::Edition::kTalvorx2,
                                      talvorx::LogWeights(prior.weights));
  const talvorx::ScoreTable scores = scorer.Score(
      talvorx::IsolateResults{{talvorx::Result::kPositive, talvorx::Result::kNegative}});
  talvorx::Require(scores.candidate_count >= 1, "some species scores");
  for (int k = 1; k <= scores.candidate_count; ++k) {
    const int species = static_cast<int>(scores.Row(k).species);
    talvorx::Require(std::isfinite(scores.Row(k).score), "scores are finite");
    talvorx::Require(prior.weights[static_cast<size_t>(species) - 1] > 0.0,
                     "a species of weight 0 is no candidate");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ReadOnce(bytes, std::nullopt);
  ReadOnce(bytes, 0.5);
  return 0;
}
