// IsolateWriter writes the identification of one isolate after another in one of the command
// line's formats: the dialogue's report, csv rows or one json object a line.
#ifndef TALVORX_CLI_ISOLATE_WRITER_H_
#define TALVORX_CLI_ISOLATE_WRITER_H_

#include <cstdio>
#include <memory>
#include <string>

#include "cli/isolate_lines.h"
#include "cli/options.h"
#include "db/group_database.h"
#include "edition/edition.h"
#include "ident/score_table.h"

namespace talvorx {

class IsolateWriter {
 public:
  virtual ~IsolateWriter() = default;
  // Writes one scored isolate.
  virtual void Write(const Isolate& isolate, const ScoreTable& scores) = 0;
};

// A writer of format for database, writing to out (which must stay open while it is in use).
std::unique_ptr<IsolateWriter> MakeIsolateWriter(OutputFormat format, const GroupDatabase& database,
                                                 Edition edition, std::FILE* out);

// Numbers as csv and json write them: the score as the report rounds it ("0.764"), the perfect
// score the report shows (as a plain decimal), a probability on the 0-1 scale (P / 10, to the
// digits P is written with).
std::string ScoreText(float score);
double PerfectValue(const ScoreTable& scores, int species);
double FractionValue(float probability);
// A double as a plain decimal without exponent, in its shortest form: 1.5e-05 is "0.000015".
std::string PlainDecimal(double value);

}  // namespace talvorx

#endif  // TALVORX_CLI_ISOLATE_WRITER_H_
