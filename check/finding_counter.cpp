/*
 * Note goes through Pass, which alone calls the sink and counts what it took; a refusal sets the
 * shared stopped flag.
 */
#include "check/finding_counter.h"

#include <utility>

namespace talvorx {

bool FindingCounter::Pass(const Finding& finding) {
  if (counts_.stopped) return false;
  if (!sink_(finding)) {
    counts_.stopped = true;
    return false;
  }
  switch (finding.severity) {
    case Severity::kError:
      ++counts_.errors;
      break;
    case Severity::kWarning:
      ++counts_.warnings;
      break;
    case Severity::kNote:
      ++counts_.notes;
      break;
  }
  return true;
}

bool FindingCounter::Note(int line, std::string message) {
  if (counts_.stopped) return false;
  // Only line and message change between notes; note_ keeps its severity and file.
  note_.line = line;
  note_.message = std::move(message);
  return Pass(note_);
}

}  // namespace talvorx
