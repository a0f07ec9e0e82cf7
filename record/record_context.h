// What every csv or json record says besides the isolate: the thresholds of the verdict, the
// program that wrote it and where the database came from.
#ifndef TALVORX_RECORD_RECORD_CONTEXT_H_
#define TALVORX_RECORD_RECORD_CONTEXT_H_

#include <array>
#include <string>

#include "ident/verdict.h"

namespace talvorx {

struct RecordContext {
  VerdictThresholds thresholds;
  std::string program;               // "talvorx2 1.0.0"
  int row = 0;                       // the catalogue row; 0 for files of the user's own
  std::array<std::string, 3> files;  // those files as named
  // Each file's SHA-256 as it was read; empty when it could not be taken.
  std::array<std::string, 3> sha256;
};

}  // namespace talvorx

#endif  // TALVORX_RECORD_RECORD_CONTEXT_H_
