#include "web/core_calls.h"

#include "ident/identification.h"
#include "record/output_format.h"
#include "record/program_version.h"
#include "record/record_context.h"
#include "record/record_writer.h"

namespace talvorx {

std::string ProgramText(Edition edition) {
  return std::string(ProgramName(edition)) + " " + ProgramVersion();
}

std::optional<std::string> OpenServedDatabase(const DatabaseChoice& choice, Edition edition,
                                              OpenedDatabase* opened) {
  return OpenDatabase(choice, edition, /*with_digests=*/true, opened);
}

IsolateText ReadIsolateText(std::string_view line, int test_count) {
  IsolateText text;
  text.kind = ReadIsolateLine(line, test_count, &text.isolate, &text.fault);
  return text;
}

struct RecordMaker::Parts {
  const IsolateScorer& scorer;
  VerdictThresholds thresholds;
  std::unique_ptr<IsolateWriter> writer;
};

RecordMaker::RecordMaker(const OpenedDatabase& opened, const IsolateScorer& scorer,
                         const VerdictThresholds& thresholds) {
  RecordContext context;
  context.thresholds = thresholds;
  context.program = ProgramText(opened.edition);
  context.row = opened.choice.row;
  if (opened.choice.row == 0) context.files = opened.choice.files;
  context.sha256 = opened.sha256;
  parts_.reset(
      new Parts{scorer, thresholds,
                MakeRecordWriter(OutputFormat::kJson, opened.database, opened.edition, context)});
}

RecordMaker::~RecordMaker() = default;

void RecordMaker::Append(const Isolate& isolate, std::string* text) {
  parts_->writer->Write(isolate, Identify(parts_->scorer, isolate.results, parts_->thresholds),
                        text);
}

}  // namespace talvorx
