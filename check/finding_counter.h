// FindingCounter hands the check's findings to the caller's sink one by one and counts those
// the sink takes; once it refuses one, no more are handed on and the check stops.
#ifndef TALVORX_CHECK_FINDING_COUNTER_H_
#define TALVORX_CHECK_FINDING_COUNTER_H_

#include <string>

#include "check/checked_files.h"
#include "check/database_check.h"

namespace talvorx {

class FindingCounter {
 public:
  // sink and *counts must outlive the counter; the counts of each severity grow in *counts.
  FindingCounter(const FindingSink& sink, CheckCounts* counts) : sink_(sink), counts_(*counts) {}

  FindingCounter(const FindingCounter&) = delete;
  FindingCounter& operator=(const FindingCounter&) = delete;

  // Hands finding on; false when the sink refuses it or has refused one before.
  bool Pass(const Finding& finding);
  // Hands on a note on the organism file's line; false as Pass.
  bool Note(int line, std::string message);

 private:
  const FindingSink& sink_;
  CheckCounts& counts_;
  // The note being handed on, one Finding for all of them.
  Finding note_{Severity::kNote, kOrganismFile, 0, {}};
};

}  // namespace talvorx

#endif  // TALVORX_CHECK_FINDING_COUNTER_H_
