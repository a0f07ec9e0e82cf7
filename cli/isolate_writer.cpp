#include "cli/isolate_writer.h"

#include <string>
#include <string_view>

#include "record/record_writer.h"
#include "report/written_report.h"

namespace talvorx {

namespace {

// The dialogue's report, without the bells and the pause, section E always included.
class ReportWriter : public IsolateWriter {
 public:
  ReportWriter(const GroupDatabase& database, Edition edition)
      : database_(database), report_(edition) {}

  std::string_view Separator() const override { return "\n"; }

  void Write(const Isolate& isolate, const Identification& identification,
             std::string* text) override {
    *text += report_.Write(isolate.strain, database_, isolate.results, identification.scores);
  }

 private:
  const GroupDatabase& database_;
  WrittenReport report_;
};

}  // namespace

std::unique_ptr<IsolateWriter> MakeIsolateWriter(OutputFormat format, const GroupDatabase& database,
                                                 Edition edition, const RecordContext& context) {
  if (format == OutputFormat::kReport) return std::make_unique<ReportWriter>(database, edition);
  return MakeRecordWriter(format, database, edition, context);
}

}  // namespace talvorx
