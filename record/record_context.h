// What every csv or json record says besides the isolate: the thresholds of the verdict, the
// program that wrote it, where the database came from, and what identify was asked for besides
// the scores: the next tests and the prior for the specimen.
#ifndef TALVORX_RECORD_RECORD_CONTEXT_H_
#define TALVORX_RECORD_RECORD_CONTEXT_H_

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "ident/verdict.h"

namespace talvorx {

struct RecordContext {
  VerdictThresholds thresholds;
  std::string program;               // "talvorx2 1.0.0"
  int row = 0;                       // the catalogue row; 0 for files of the user's own
  std::array<std::string, 3> files;  // those files as named
  // Each file's SHA-256 as it was read; empty when it could not be taken.
  std::array<std::string, 3> sha256;
  // --next N: how many next tests each isolate names; 0 when not asked for.
  int next_tests = 0;
  // --prior FILE: the file as named, its SHA-256 (empty when it could not be taken) and its ln(w /
  // w_max) by species, which the scorer adds; no file without a prior.
  std::optional<std::string> prior_file;
  std::string prior_sha256;
  std::vector<double> prior_log_weights;
};

}  // namespace talvorx

#endif  // TALVORX_RECORD_RECORD_CONTEXT_H_
