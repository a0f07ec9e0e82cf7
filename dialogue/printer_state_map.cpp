#include "dialogue/printer_state_map.h"

#include <string_view>

namespace talvorx {

namespace {

// Reason keywords are matched by their start: the scheduler may add "-error", "-warning" or
// "-report" to them. Rules earlier in the table win.
struct ReasonRule {
  std::string_view prefix;
  PrinterState state;
};

constexpr ReasonRule kReasonRules[] = {
    {"media-empty", PrinterState::kOutOfPaper}, {"media-needed", PrinterState::kOutOfPaper},
    {"offline", PrinterState::kNotOn},          {"connecting-to-device", PrinterState::kNotOn},
    {"timed-out", PrinterState::kNotOn},        {"shutdown", PrinterState::kNotOn},
};

bool HasReason(const std::vector<std::string>& reasons, std::string_view prefix) {
  for (const std::string& reason : reasons) {
    if (std::string_view(reason).starts_with(prefix)) return true;
  }
  return false;
}

}  // namespace

PrinterState PrinterStateFor(const QueueFacts& facts) {
  if (!facts.scheduler_reachable || !facts.has_default_queue) return PrinterState::kNoAdapter;
  for (const ReasonRule& rule : kReasonRules) {
    if (HasReason(facts.reasons, rule.prefix)) return rule.state;
  }
  if (facts.state == QueueState::kStopped || !facts.accepting_jobs) return PrinterState::kNotOn;
  if (facts.state == QueueState::kProcessing) return PrinterState::kBusy;
  return PrinterState::kReady;
}

}  // namespace talvorx
