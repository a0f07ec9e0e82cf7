/*
 * Runs the whole check and words its findings. The overload with a sink reads the files, then
 * sends their faults and after them the notes through one FindingCounter, which tallies into the
 * counts returned. The other overload is the same run with a sink that stores each finding.
 */
#include "check/database_check.h"

#include <string>
#include <vector>

#include "check/checked_files.h"
#include "check/database_notes.h"
#include "check/file_faults.h"
#include "check/finding_counter.h"

namespace talvorx {

CheckCounts CheckDatabaseFiles(const CheckInput& input, const FindingSink& sink) {
  CheckCounts counts;
  FindingCounter counter(sink, &counts);
  std::vector<Finding> faults;
  CheckedFiles files = ReadFilesForCheck(input, &faults);
  // Set before a finding is passed on, so a stopped check still reports them.
  counts.species_count = files.species_count;
  counts.test_count = files.test_count;
  // The faults of the files, in file and line order; the notes follow as they are found.
  for (const Finding& fault : faults) {
    if (!counter.Pass(fault)) return counts;
  }
  faults = {};
  // Comes last because TakeNotes empties the test names and overwrites the values; its result is
  // not needed, as counts is returned either way.
  if (files.Complete() && input.with_notes) TakeNotes(&files, input.edition, &counter);
  return counts;
}

CheckResult CheckDatabaseFiles(const CheckInput& input) {
  CheckResult result;
  // This sink never refuses, so the check runs to its end.
  const CheckCounts counts = CheckDatabaseFiles(input, [&result](const Finding& finding) {
    result.findings.push_back(finding);
    return true;
  });
  result.species_count = counts.species_count;
  result.test_count = counts.test_count;
  result.errors = counts.errors;
  result.warnings = counts.warnings;
  result.notes = counts.notes;
  return result;
}

std::string FindingLine(const CheckInput& input, const Finding& finding) {
  const std::string& name = input.names[static_cast<size_t>(finding.file)];
  std::string line;
  // 24 leaves room for two colons, a line number of ten digits and " warning: ", 22 characters
  // together.
  line.reserve(name.size() + 24 + finding.message.size());
  line += name;
  line += ':';
  if (finding.line > 0) {
    line += std::to_string(finding.line);
    line += ':';
  }
  switch (finding.severity) {
    case Severity::kError:
      line += " error: ";
      break;
    case Severity::kWarning:
      line += " warning: ";
      break;
    case Severity::kNote:
      line += " note: ";
      break;
  }
  line += finding.message;
  return line;
}

}  // namespace talvorx
