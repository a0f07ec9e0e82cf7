#include "report/report_writer.h"

#include <string>
#include <string_view>

#include "report/verdict_line.h"
#include "report/written_report.h"

namespace talvorx {

namespace {

class ReportWriter : public IsolateWriter {
 public:
  ReportWriter(const GroupDatabase& database, Edition edition, const VerdictThresholds& thresholds)
      : database_(database), thresholds_(thresholds), report_(edition) {}

  std::string_view Separator() const override { return "\n"; }

  void Write(const Isolate& isolate, const Identification& identification,
             std::string* text) override {
    *text += report_.Write(isolate.strain, database_, isolate.results, identification.scores);
    *text += VerdictLine(identification, thresholds_);
    *text += '\n';
  }

 private:
  const GroupDatabase& database_;
  const VerdictThresholds thresholds_;
  WrittenReport report_;
};

}  // namespace

std::unique_ptr<IsolateWriter> MakeReportWriter(const GroupDatabase& database, Edition edition,
                                                const VerdictThresholds& thresholds) {
  return std::make_unique<ReportWriter>(database, edition, thresholds);
}

}  // namespace talvorx
