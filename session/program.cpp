/*
 * Accepts the edition without using it and returns 0 to its caller.
 */
#include "session/program.h"

#include <csignal>
#include <cstdio>

#include "console/console.h"
#include "console/platform.h"
#include "console/run_end.h"

namespace talvorx {

int RunProgram(Edition edition) {
  (void)edition;
  return 0;
}

}  // namespace talvorx
