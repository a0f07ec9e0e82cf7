// TestSession is an in-memory console for the tests of the report and the result entry: a
// transcript and an 80 x 25 screen, with keys typed in advance.
#ifndef TALVORX_TESTS_REPORT_SESSION_H_
#define TALVORX_TESTS_REPORT_SESSION_H_

#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/screen_grid.h"
#include "console/transcript.h"
#include "edition/edition.h"
#include "ident/loaded_group.h"
#include "report/diagnosis_report.h"
#include "tests/group_fixture.h"
#include "tests/memory_keyboard.h"

namespace talvorx {

struct TestSession {
  explicit TestSession(Edition edition_in, std::string_view keys = "")
      : edition(edition_in), keyboard(keys) {
    console.AddDisplay(&screen);
  }

  std::string Text() { return transcript.text(); }

  Edition edition;
  Transcript transcript;
  ScreenGrid screen;
  MemoryKeyboard keyboard;
  Console console{transcript, keyboard};
};

// Writes the opening, scores the group and writes the rest of the report, as the dialogue does.
inline std::optional<std::string> ScoreAndReport(TestSession& session, LoadedGroup* group,
                                                 bool evaluate) {
  PrintReportOpening(session.console, session.edition);
  group->scores = ScoreGroup(*group, session.edition);
  ReportOptions options;
  options.evaluate_missing_tests = evaluate;
  return PrintDiagnosis(session.console, group->database, group->results, group->scores,
                        session.edition, options);
}

}  // namespace talvorx

#endif  // TALVORX_TESTS_REPORT_SESSION_H_
