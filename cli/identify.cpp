#include "cli/identify.h"

#include <memory>

#include "cli/isolate_lines.h"
#include "cli/isolate_writer.h"
#include "ident/score.h"
#include "run/run_end.h"

namespace talvorx {

int IdentifyIsolates(const GroupDatabase& database, Edition edition, OutputFormat format,
                     std::istream& in, const std::string& isolates_name, std::FILE* out,
                     std::FILE* err) {
  const std::unique_ptr<IsolateWriter> writer = MakeIsolateWriter(format, database, edition, out);
  const IsolateScorer scorer(database, edition);
  IsolateLineReader reader(in);
  Isolate isolate;
  std::string line;
  std::string fault;
  bool skipped = false;
  while (reader.NextLine(&line)) {
    switch (ReadIsolateLine(line, database.test_count, &isolate, &fault)) {
      case LineKind::kSkipped:
        break;
      case LineKind::kFault:
        std::fprintf(err, "%s:%d: %s\n", isolates_name.c_str(), reader.line_number(),
                     fault.c_str());
        skipped = true;
        break;
      case LineKind::kIsolate:
        writer->Write(isolate, scorer.Score(isolate.results));
        break;
    }
  }
  return ToInt(skipped ? ExitStatus::kFailure : ExitStatus::kSuccess);
}

}  // namespace talvorx
