/*
 * Turns a fault in a value's size into a finding on the probability file, with the fault's kind,
 * and for one kind the edition, setting the severity.
 */
#include "check/value_faults.h"

#include "check/checked_files.h"
#include "check/message_text.h"
#include "db/probability_scale.h"

namespace talvorx {

std::optional<Finding> ValueSizeFinding(const Fault& fault, Edition edition, size_t index,
                                        int test_count) {
  Finding finding;
  finding.file = kProbabilityFile;
  finding.line = fault.line;
  finding.about_value = true;
  switch (fault.kind) {
    case FaultKind::kOffScale:
      finding.severity = Severity::kError;
      // Here fault.message carries the item's own text, such as "12", not a finished sentence; the
      // wording around it is added here.
      finding.message = ValueFaultMessage(
          "value ", fault.message, " leaves a logarithm undefined: values lie above 0 and below 10",
          index, test_count);
      return finding;
    case FaultKind::kOutsideUsableScale:
      finding.severity = ChecksOwnDatabaseValues(edition) ? Severity::kError : Severity::kWarning;
      // The string Joined returns lives until this whole statement ends, so the view of it passed
      // as after stays valid during the call.
      finding.message = ValueFaultMessage(
          "value ", fault.message, Joined({" outside ", kUsableScaleText}), index, test_count);
      return finding;
    default:  // faults of the form, and of no value
      break;
  }
  return std::nullopt;
}

}  // namespace talvorx
