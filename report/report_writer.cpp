/*
 * Joins three pieces of text for each isolate: the written report, the verdict line and, if
 * wanted, the next tests. One WrittenReport serves all isolates in turn, its text being taken out
 * after each.
 */
#include "report/report_writer.h"

#include <optional>
#include <string>
#include <string_view>

#include "report/next_tests_section.h"
#include "report/verdict_line.h"
#include "report/written_report.h"

namespace talvorx {

namespace {

class ReportWriter : public IsolateWriter {
 public:
  // Thresholds and the prior's file name are held as the writer's own values, while the database
  // is only referred to. Of next_tests just "more than 0" is kept, since the tests to list arrive
  // with each identification.
  ReportWriter(const GroupDatabase& database, Edition edition, const RecordContext& context)
      : database_(database),
        thresholds_(context.thresholds),
        next_tests_(context.next_tests > 0),
        prior_file_(context.prior_file),
        report_(edition) {}

  // The blank line between reports comes from here, not from Write.
  std::string_view Separator() const override { return "\n"; }

  void Write(const Isolate& isolate, const Identification& identification,
             std::string* text) override {
    *text += report_.Write(isolate.strain, database_, isolate.results, identification.scores,
                           prior_file_ ? &*prior_file_ : nullptr);
    *text += VerdictLine(identification, thresholds_);
    *text += '\n';
    if (next_tests_) *text += NextTestsSection(database_, identification.next_tests);
  }

 private:
  const GroupDatabase& database_;
  const VerdictThresholds thresholds_;
  const bool next_tests_;
  const std::optional<std::string> prior_file_;
  WrittenReport report_;
};

}  // namespace

std::unique_ptr<IsolateWriter> MakeReportWriter(const GroupDatabase& database, Edition edition,
                                                const RecordContext& context) {
  return std::make_unique<ReportWriter>(database, edition, context);
}

}  // namespace talvorx
