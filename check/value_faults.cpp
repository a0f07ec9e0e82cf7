#include "check/value_faults.h"

#include "check/checked_files.h"
#include "check/message_text.h"
#include "db/probability_scale.h"

namespace talvorx {

std::optional<Finding> ValueSizeFinding(const ItemFault& fault, Edition edition, size_t index,
                                        int test_count) {
  Finding finding;
  finding.file = kProbabilityFile;
  finding.line = fault.line;
  finding.about_value = true;
  switch (fault.kind) {
    case ItemFaultKind::kOffScale:
      finding.severity = Severity::kError;
      finding.message = ValueFaultMessage(
          "value ", fault.text, " leaves a logarithm undefined: values lie above 0 and below 10",
          index, test_count);
      return finding;
    case ItemFaultKind::kOutsideUsableScale:
      finding.severity = ChecksOwnDatabaseValues(edition) ? Severity::kError : Severity::kWarning;
      finding.message = ValueFaultMessage(
          "value ", fault.text, Joined({" outside ", kUsableScaleText}), index, test_count);
      return finding;
    case ItemFaultKind::kPastEnd:
    case ItemFaultKind::kEmptyItem:
    case ItemFaultKind::kNotANumber:
      break;
  }
  return std::nullopt;
}

}  // namespace talvorx
