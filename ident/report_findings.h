// What the diagnosis report finds, as data: the ranked species, the results that disagree with
// the best match (section D) and the tests not done that separate each other candidate from it
// (section E). The printed report and the command line's csv and json share them.
#ifndef TALVORX_IDENT_REPORT_FINDINGS_H_
#define TALVORX_IDENT_REPORT_FINDINGS_H_

#include <cstdint>
#include <vector>

#include "db/group_database.h"
#include "ident/isolate_results.h"
#include "ident/score_table.h"

namespace talvorx {

// One test line of sections D and E: the test, the number shown (0-1 scale) and the result the
// species named in the line usually gives, positive or negative.
struct TestFinding {
  int test = 0;
  double value = 0.0;
  Result usual_result = Result::kPositive;
};

// Section E for one other candidate.
struct Separation {
  int species = 0;
  std::vector<TestFinding> tests;
};

// The species of ranks 1..CandidateCount, in ranked order; rows that hold no species number of
// the database are left out.
std::vector<int> RankedSpecies(const GroupDatabase& database, const ScoreTable& scores);

// Section D: the "+" results where the best match's value is at most 2.5 and the "-" results
// where it is above 7.5, in test order.
std::vector<TestFinding> FindDisagreements(const GroupDatabase& database,
                                           const IsolateResults& results, int best);

// Section E: for every ranked species after the best match, the tests not done that separate it
// from the best match (SeparationSign), each with its rounded difference.
std::vector<Separation> FindSeparations(const GroupDatabase& database,
                                        const IsolateResults& results,
                                        const std::vector<int>& ranked);
// The same into separations, whose room is reused from one isolate to the next.
void FindSeparations(const GroupDatabase& database, const IsolateResults& results,
                     const std::vector<int>& ranked, std::vector<Separation>* separations);

// P(best, j) - P(other, j) rounded half to even into 16 bits, non-finite values taken at the end
// of the usable scale they lie beyond.
int16_t RoundedDifference(float best, float other);

// A probability as the report shows it: the database's value, except one that is not finite,
// which is shown at the end of the usable scale that it lies beyond.
double ShownProbability(float probability);

}  // namespace talvorx

#endif  // TALVORX_IDENT_REPORT_FINDINGS_H_
