/*
 * Checks PrinterStateFor one table row at a time: each row pairs queue facts with the state they
 * must give. The builders start from a reachable scheduler with a default queue, so a row shows
 * only what departs from that. Rows to which two rules apply pin the order of the rules.
 */
#include "dialogue/printer_state_map.h"

#include <gtest/gtest.h>

namespace talvorx {
namespace {

struct MapCase {
  const char* name;
  QueueFacts facts;
  PrinterState state;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MapCase; a failing row is then shown by its name.
void PrintTo(const MapCase& c, std::ostream* os) { *os << c.name; }

// Sets both flags that QueueFacts leaves false; without them PrinterStateFor returns kNoAdapter
// before it looks at the state or the reasons.
QueueFacts Queue(QueueState state, bool accepting, std::vector<std::string> reasons) {
  QueueFacts facts;
  facts.scheduler_reachable = true;
  facts.has_default_queue = true;
  facts.state = state;
  facts.accepting_jobs = accepting;
  facts.reasons = std::move(reasons);
  return facts;
}

QueueFacts Idle(std::vector<std::string> reasons) {
  return Queue(QueueState::kIdle, true, std::move(reasons));
}

class PrinterStateMapTest : public testing::TestWithParam<MapCase> {};

TEST_P(PrinterStateMapTest, MapsTheQueueFacts) {
  EXPECT_EQ(PrinterStateFor(GetParam().facts), GetParam().state);
}

// The other facts would give kReady, so kNoAdapter can come only from the cleared flag.
QueueFacts NoScheduler() {
  QueueFacts facts = Idle({"none"});
  facts.scheduler_reachable = false;
  return facts;
}

QueueFacts NoDefault() {
  QueueFacts facts = Idle({"none"});
  facts.has_default_queue = false;
  return facts;
}

using PS = PrinterState;
using QS = QueueState;

// PaperBeatsOffline lists the offline reason first and still gives kOutOfPaper, because the rule
// table sets the order, not the list. Row names become part of the test names, so they must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Rows, PrinterStateMapTest,
    testing::Values(
        MapCase{"NoScheduler", NoScheduler(), PS::kNoAdapter},
        MapCase{"NoDefaultQueue", NoDefault(), PS::kNoAdapter},
        MapCase{"MediaEmpty", Idle({"media-empty"}), PS::kOutOfPaper},
        MapCase{"MediaEmptyError", Queue(QS::kStopped, true, {"media-empty-error", "paused"}),
                PS::kOutOfPaper},
        MapCase{"MediaNeededWarning", Idle({"media-needed-warning"}), PS::kOutOfPaper},
        MapCase{"PaperBeatsOffline", Idle({"offline-report", "media-empty-error"}),
                PS::kOutOfPaper},
        MapCase{"OfflineReport", Idle({"offline-report"}), PS::kNotOn},
        MapCase{"ConnectingWhileProcessing", Queue(QS::kProcessing, true, {"connecting-to-device"}),
                PS::kNotOn},
        MapCase{"TimedOut", Idle({"timed-out-error"}), PS::kNotOn},
        MapCase{"Shutdown", Idle({"shutdown"}), PS::kNotOn},
        MapCase{"Stopped", Queue(QS::kStopped, true, {"paused"}), PS::kNotOn},
        MapCase{"NotAccepting", Queue(QS::kIdle, false, {"none"}), PS::kNotOn},
        MapCase{"NotAcceptingWhileProcessing", Queue(QS::kProcessing, false, {"none"}), PS::kNotOn},
        MapCase{"Processing", Queue(QS::kProcessing, true, {"none"}), PS::kBusy},
        MapCase{"IdleAccepting", Idle({"none"}), PS::kReady},
        MapCase{"OtherReasonsDoNotStopIt", Idle({"media-low-warning", "toner-low-report"}),
                PS::kReady},
        MapCase{"ReasonInsideAWordDoesNotCount", Idle({"cups-offline-x"}), PS::kReady}),
    [](const testing::TestParamInfo<MapCase>& info) { return info.param.name; });

}  // namespace
}  // namespace talvorx
