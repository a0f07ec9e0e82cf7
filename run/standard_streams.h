// ClosedStreams says which of the standard descriptors 0, 1 and 2 the program was started with
// closed. Each is opened on /dev/null first thing, so that no file opened later takes its number.
#ifndef TALVORX_RUN_STANDARD_STREAMS_H_
#define TALVORX_RUN_STANDARD_STREAMS_H_

#include "run/run_end.h"

namespace talvorx {

struct ClosedStreams {
  bool input = false;
  bool output = false;
  bool errors = false;
};

// Opens /dev/null on each standard descriptor that is closed and remembers which they were.
// Called by the program entry before anything else opens a file.
ClosedStreams OpenClosedStandardStreams();

// What OpenClosedStandardStreams found; none closed before it ran.
const ClosedStreams& ClosedStandardStreams();

// Throws RunEnd when the command cannot run on the streams it was given: standard output
// closed (status 1), or standard input closed when the command reads it (status 2).
void RefuseClosedStreams(bool reads_input);

}  // namespace talvorx

#endif  // TALVORX_RUN_STANDARD_STREAMS_H_
