// A database's own evaluation: how well each test separates its species, a short diagnostic set,
// each species' typical isolate identified, and a self-test of isolates drawn from the rows.
#ifndef TALVORX_EVALUATE_EVALUATION_H_
#define TALVORX_EVALUATE_EVALUATION_H_

#include <cstdint>
#include <vector>

#include "db/group_database.h"
#include "edition/edition.h"
#include "ident/verdict.h"

namespace talvorx {

// One test's power to separate: V, the chance in percent that strains of two species taken at
// random differ on it, and the pairs of species it separates by the report's rule.
struct TestPower {
  int test = 0;  // from 1
  double separation = 0.0;
  int64_t pairs_separated = 0;
};

// One step of the diagnostic set: the test added and the pairs separated by the set so far.
struct DiagnosticStep {
  int test = 0;
  int64_t pairs_separated = 0;
};

// Two species (from 1, first < second) that no test separates.
struct SpeciesPair {
  int first = 0;
  int second = 0;
};

// A species' typical isolate identified: its own score and rank (0 when it is no candidate, its
// score then 0), and the other species of the highest score with that score (0 when there is
// none among the candidates).
struct TypicalOutcome {
  int species = 0;
  float typical_score = 0.0f;
  int rank = 0;
  int next_species = 0;
  float next_score = 0.0f;
};

// What the self-test's isolates of one species were called.
struct SelfTestCounts {
  int species = 0;
  int64_t identified = 0;
  int64_t identified_as_other = 0;
  int64_t low_discrimination_first = 0;
  int64_t low_discrimination_other_first = 0;
  int64_t atypical = 0;
};

struct SelfTest {
  int64_t samples = 0;  // isolates a species
  uint64_t seed = 0;
  // The mean over species of the share of its isolates identified as itself.
  double identified_share = 0.0;
  std::vector<SelfTestCounts> species;  // in file order
  // The species of the lowest share, at most ten, lowest first (ties in file order).
  std::vector<int> lowest;
};

struct Evaluation {
  std::vector<TestPower> tests;  // best first
  std::vector<DiagnosticStep> diagnostic_set;
  std::vector<SpeciesPair> unseparated;
  std::vector<TypicalOutcome> species;  // in file order
  SelfTest self_test;
};

struct EvaluationSettings {
  int64_t samples = 1000;
  uint64_t seed = 1;
  int jobs = 1;
  VerdictThresholds thresholds;
};

// The four sections of database's evaluation, each species scored as the edition scores it.
Evaluation Evaluate(const GroupDatabase& database, Edition edition,
                    const EvaluationSettings& settings);

}  // namespace talvorx

#endif  // TALVORX_EVALUATE_EVALUATION_H_
