#include "cli/identify.h"

#include <cstring>
#include <memory>
#include <string>

#include "cli/isolate_lines.h"
#include "cli/isolate_writer.h"
#include "ident/score.h"
#include "run/run_end.h"

namespace talvorx {

int IdentifyIsolates(const GroupDatabase& database, Edition edition, OutputFormat format,
                     const RecordContext& context, IsolateInput& input, std::FILE* out,
                     std::FILE* err) {
  const std::unique_ptr<IsolateWriter> writer =
      MakeIsolateWriter(format, database, edition, context, out);
  const IsolateScorer scorer(database, edition);
  Isolate isolate;
  std::string line;
  std::string fault;
  bool skipped = false;
  for (;;) {
    const LineRead read = input.NextLine(&line);
    if (read == LineRead::kEnd) break;
    if (read == LineRead::kError) {
      std::fprintf(err, "%s: File cannot be read: %s (%s)\n", ProgramName(edition),
                   input.name().c_str(), std::strerror(input.error()));
      return ToInt(ExitStatus::kDatabaseFile);
    }
    LineKind kind = LineKind::kFault;
    if (read == LineRead::kTooLong) {
      fault = "line longer than " + std::to_string(kLongestIsolateLine) + " bytes";
    } else {
      kind = ReadIsolateLine(line, database.test_count, &isolate, &fault);
    }
    switch (kind) {
      case LineKind::kSkipped:
        break;
      case LineKind::kFault:
        std::fprintf(err, "%s:%d: %s\n", input.name().c_str(), input.line_number(), fault.c_str());
        skipped = true;
        break;
      case LineKind::kIsolate:
        writer->Write(isolate, Identify(scorer, isolate.results, context.thresholds));
        // The output is lost from here on: scoring the rest would only hide the fault.
        if (std::ferror(out)) return ToInt(ExitStatus::kFailure);
        break;
    }
  }
  return ToInt(skipped ? ExitStatus::kFailure : ExitStatus::kSuccess);
}

}  // namespace talvorx
