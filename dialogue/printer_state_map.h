// PrinterStateFor turns what the print scheduler reports about the default queue into the
// printer state the hardcopy dialogue reports; the one place where that mapping is decided.
#ifndef TALVORX_DIALOGUE_PRINTER_STATE_MAP_H_
#define TALVORX_DIALOGUE_PRINTER_STATE_MAP_H_

#include <string>
#include <vector>

#include "dialogue/printer.h"

namespace talvorx {

// The queue's own state as the scheduler reports it (printer-state 3, 4, 5).
enum class QueueState { kIdle, kProcessing, kStopped };

struct QueueFacts {
  bool scheduler_reachable = false;
  bool has_default_queue = false;
  QueueState state = QueueState::kIdle;
  bool accepting_jobs = true;
  // printer-state-reasons keywords, such as "media-empty-error" or "none".
  std::vector<std::string> reasons;
};

// The first rule that applies decides:
//   no scheduler reachable, or no default queue             -> kNoAdapter
//   a reason media-empty* or media-needed*                   -> kOutOfPaper
//   a reason offline*, connecting-to-device*, timed-out* or
//   shutdown*; a stopped queue; a queue not accepting jobs   -> kNotOn
//   a queue processing a job                                 -> kBusy
//   otherwise (idle and accepting)                           -> kReady
PrinterState PrinterStateFor(const QueueFacts& facts);

}  // namespace talvorx

#endif  // TALVORX_DIALOGUE_PRINTER_STATE_MAP_H_
