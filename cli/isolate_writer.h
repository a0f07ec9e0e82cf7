// IsolateWriter writes the identification of one isolate after another in one of the command
// line's formats: the dialogue's report, csv rows or one json object a line.
#ifndef TALVORX_CLI_ISOLATE_WRITER_H_
#define TALVORX_CLI_ISOLATE_WRITER_H_

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cli/options.h"
#include "db/group_database.h"
#include "edition/edition.h"
#include "ident/identification.h"
#include "ident/isolate_lines.h"
#include "ident/score_table.h"
#include "ident/verdict.h"

namespace talvorx {

// What every csv or json record says besides the isolate: the thresholds of the verdict and
// where the database came from.
struct RecordContext {
  VerdictThresholds thresholds;
  std::string program;               // "talvorx2 1.0.0"
  int row = 0;                       // the catalogue row; 0 for files of the user's own
  std::array<std::string, 3> files;  // those files as named
  // Each file's SHA-256 as it was read; empty when it could not be taken.
  std::array<std::string, 3> sha256;
};

// Each writer keeps its own working state: threads that format isolates side by side each use
// their own.
class IsolateWriter {
 public:
  virtual ~IsolateWriter() = default;
  // What the output begins with (csv's and tsv's header), before the first isolate.
  virtual std::string Header() const { return ""; }
  // What stands between two isolates (the report's empty line).
  virtual std::string_view Separator() const { return ""; }
  // Appends one scored isolate to text.
  virtual void Write(const Isolate& isolate, const Identification& identification,
                     std::string* text) = 0;
};

// A writer of format for database (which must outlive it).
std::unique_ptr<IsolateWriter> MakeIsolateWriter(OutputFormat format, const GroupDatabase& database,
                                                 Edition edition, const RecordContext& context);

// Numbers as csv and json write them: the score as the report rounds it ("0.764"), the perfect
// score the report shows (as a plain decimal), a probability on the 0-1 scale (P / 10, to the
// digits P is written with).
std::string ScoreText(float score);
double PerfectValue(const ScoreTable& scores, int species);
double FractionValue(float probability);

}  // namespace talvorx

#endif  // TALVORX_CLI_ISOLATE_WRITER_H_
