// The main loop of a run, from the notice screen to the closing stamp, with the screens and
// questions that belong to the session itself rather than to a group or an identification.
#ifndef TALVORX_DIALOGUE_SESSION_FLOW_H_
#define TALVORX_DIALOGUE_SESSION_FLOW_H_

#include "dialogue/context.h"

namespace talvorx {

// Runs the whole session. Never returns normally: the run ends by throwing RunEnd, with status 0
// from EndSession or with the status of whatever ended it.
[[noreturn]] void RunSession(SessionContext& context);

void ShowNotice(SessionContext& context);
void ShowTitle(SessionContext& context);
void AskInstructions(SessionContext& context);
void ShowInstructions(SessionContext& context);

enum class AnotherIsolate { kEnd, kSameGroup, kNewGroup };
AnotherIsolate AskAnotherIsolate(SessionContext& context);

// The "PERFORMED ON " stamp; then the run ends with status 0.
[[noreturn]] void EndSession(SessionContext& context);

}  // namespace talvorx

#endif  // TALVORX_DIALOGUE_SESSION_FLOW_H_
