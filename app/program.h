// RunProgram is the whole program behind main: it opens the platform, runs the session and
// turns every way the run ends into a restored terminal and an exit status.
#ifndef TALVORX_APP_PROGRAM_H_
#define TALVORX_APP_PROGRAM_H_

#include "edition/edition.h"

namespace talvorx {

int RunProgram(Edition edition);

}  // namespace talvorx

#endif  // TALVORX_APP_PROGRAM_H_
