#include "report/written_report.h"

#include "console/console.h"
#include "console/keyboard.h"
#include "console/transcript.h"
#include "report/diagnosis_report.h"
#include "report/report_heading.h"
#include "run/run_end.h"

namespace talvorx {

namespace {

// The keyboard of a report that is written, not shown: nobody is there to press a key, and the
// report without its pause never waits for one.
class NoKeyboard : public Keyboard {
 public:
  std::string PollKey() override { return ""; }
  std::string WaitKey() override { throw InternalErrorEnd("a written report waited for a key"); }
};

}  // namespace

struct WrittenReport::Page {
  Transcript transcript;
  NoKeyboard no_keys;
  Console console{transcript, no_keys};
};

WrittenReport::WrittenReport(Edition edition)
    : edition_(edition), page_(std::make_unique<Page>()) {}

WrittenReport::~WrittenReport() = default;

std::string WrittenReport::Write(std::string_view strain, const GroupDatabase& database,
                                 const IsolateResults& results, const ScoreTable& scores,
                                 const std::string* prior_file) {
  Console& console = page_->console;
  console.Print("STRAIN: ");
  console.Write(strain);
  console.EndLine();
  PrintReportHeading(console, edition_);
  if (prior_file != nullptr) {
    console.Print("PRIOR: ");
    console.Write(*prior_file);
    console.EndLine();
  }
  ReportOptions options;
  options.evaluate_missing_tests = true;
  options.pause = false;
  PrintDiagnosis(console, database, results, scores, edition_, options);
  return page_->transcript.TakeText();
}

}  // namespace talvorx
