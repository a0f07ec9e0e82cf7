#include "web/core_calls.h"

#include "cli/database_source.h"
#include "cli/isolate_lines.h"
#include "cli/isolate_writer.h"
#include "cli/options.h"

namespace talvorx {

std::string ProgramText(Edition edition) {
  return std::string(ProgramName(edition)) + " " + TALVORX_VERSION;
}

std::optional<std::string> OpenDatabase(const ServedSource& source, Edition edition,
                                        OpenedDatabase* opened) {
  CommandLine named;
  named.row = source.row;
  named.files = source.files;
  return LoadNamedDatabase(named, edition, &opened->database, &opened->sha256);
}

IsolateText ReadIsolateText(std::string_view line, int test_count) {
  IsolateText text;
  Isolate isolate;
  switch (ReadIsolateLine(line, test_count, &isolate, &text.fault)) {
    case LineKind::kIsolate:
      text.kind = IsolateText::Kind::kIsolate;
      text.strain = std::move(isolate.strain);
      text.results = std::move(isolate.results);
      break;
    case LineKind::kSkipped:
      text.kind = IsolateText::Kind::kSkipped;
      break;
    case LineKind::kFault:
      text.kind = IsolateText::Kind::kFault;
      break;
  }
  return text;
}

struct RecordMaker::Parts {
  const IsolateScorer& scorer;
  VerdictThresholds thresholds;
  std::unique_ptr<IsolateWriter> writer;
  Isolate isolate;
};

RecordMaker::RecordMaker(const OpenedDatabase& opened, const IsolateScorer& scorer,
                         const ServedSource& source, Edition edition,
                         const VerdictThresholds& thresholds) {
  RecordContext context;
  context.thresholds = thresholds;
  context.program = ProgramText(edition);
  context.row = source.row;
  if (source.row == 0) context.files = source.files;
  context.sha256 = opened.sha256;
  parts_.reset(new Parts{scorer,
                         thresholds,
                         MakeIsolateWriter(OutputFormat::kJson, opened.database, edition, context),
                         {}});
}

RecordMaker::~RecordMaker() = default;

void RecordMaker::Append(const std::string& strain, const IsolateResults& results,
                         std::string* text) {
  parts_->isolate.strain = strain;
  parts_->isolate.results = results;
  parts_->writer->Write(parts_->isolate, Identify(parts_->scorer, results, parts_->thresholds),
                        text);
}

}  // namespace talvorx
