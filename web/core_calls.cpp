/*
 * Wraps the core's opening, reading, scoring and writing for the web server. A RecordMaker gathers
 * what its records share in the constructor and keeps a writer made from it, so that Append has
 * just the isolate's own work left: identify, rank next tests if asked, write.
 */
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
  // The digests are needed later: RecordMaker copies them into the context of its records.
  return OpenDatabase(choice, edition, /*with_digests=*/true, opened);
}

IsolateText ReadIsolateText(std::string_view line, int test_count) {
  IsolateText text;
  text.kind = ReadIsolateLine(line, test_count, &text.isolate, &text.fault);
  return text;
}

// The scorer and the ranker are borrowed; the writer is owned.
struct RecordMaker::Parts {
  const IsolateScorer& scorer;
  VerdictThresholds thresholds;
  int next_tests;
  const NextTestRanker* ranker;
  std::unique_ptr<IsolateWriter> writer;
};

RecordMaker::RecordMaker(const OpenedDatabase& opened, const IsolateScorer& scorer,
                         const VerdictThresholds& thresholds, RecordAsks asks) {
  RecordContext context;
  context.thresholds = thresholds;
  context.program = ProgramText(opened.edition);
  context.row = opened.choice.row;
  // Row 0 stands for a database opened from files, which the record then names; for a catalogue
  // row the files are left out.
  if (opened.choice.row == 0) context.files = opened.choice.files;
  context.sha256 = opened.sha256;
  context.next_tests = asks.next_tests;
  context.prior_file = std::move(asks.prior_file);
  context.prior_sha256 = std::move(asks.prior_sha256);
  // Parts is an aggregate, so it is built with braces; std::make_unique would use parentheses,
  // which aggregates accept from C++20 on.
  parts_.reset(
      new Parts{scorer, thresholds, asks.next_tests, asks.ranker,
                MakeRecordWriter(OutputFormat::kJson, opened.database, opened.edition, context)});
}

// Defined here because the unique_ptr can delete Parts only where the type is complete.
RecordMaker::~RecordMaker() = default;

void RecordMaker::Append(const Isolate& isolate, std::string* text) {
  Identification identification = Identify(parts_->scorer, isolate.results, parts_->thresholds);
  if (parts_->next_tests > 0 && parts_->ranker != nullptr) {
    identification.next_tests =
        parts_->ranker->Rank(parts_->scorer, isolate.results, parts_->next_tests);
  }
  parts_->writer->Write(isolate, identification, text);
}

}  // namespace talvorx
