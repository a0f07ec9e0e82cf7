// The core as the web server calls it, all in one place: a database opened by catalogue row or
// by three files with the SHA-256 of each file, an isolate line read as identify reads one, and
// the json record that identify --format json writes for an isolate.
#ifndef TALVORX_WEB_CORE_CALLS_H_
#define TALVORX_WEB_CORE_CALLS_H_

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "edition/edition.h"
#include "ident/isolate_lines.h"
#include "ident/next_tests.h"
#include "ident/score.h"
#include "ident/verdict.h"
#include "source/database_source.h"

namespace talvorx {

// "talvorx2 1.0.0", as the records name the program.
std::string ProgramText(Edition edition);

// Opens choice as identify --row or --files opens it for its json records, the files' digests
// taken: a catalogue row found as the dialogue finds it, or files of the user's own counted and
// checked by the edition's rules. Returns the fault's message.
std::optional<std::string> OpenServedDatabase(const DatabaseChoice& choice, Edition edition,
                                              OpenedDatabase* opened);

// One line of isolates as identify reads it: "STRAIN,RESULTS", split at the last comma.
struct IsolateText {
  LineKind kind = LineKind::kFault;
  Isolate isolate;    // kIsolate
  std::string fault;  // kFault: what is wrong, "2 results for 18 tests"
};

// line is without its line end.
IsolateText ReadIsolateText(std::string_view line, int test_count);

// What a record holds besides the identification, as identify --next N --prior FILE asks.
struct RecordAsks {
  int next_tests = 0;                      // 0: none
  const NextTestRanker* ranker = nullptr;  // the database's, when next_tests > 0
  std::optional<std::string> prior_file;   // as named on serve's command line
  std::string prior_sha256;
};

// The json records of one database at one pair of thresholds, as identify --format json
// writes them. A maker keeps working state of its own: one thread uses it at a time.
class RecordMaker {
 public:
  // The database, its scorer (the prior's, when asks names one) and the ranker must outlive
  // the maker.
  RecordMaker(const OpenedDatabase& opened, const IsolateScorer& scorer,
              const VerdictThresholds& thresholds, RecordAsks asks = {});
  ~RecordMaker();
  RecordMaker(const RecordMaker&) = delete;
  RecordMaker& operator=(const RecordMaker&) = delete;

  // The isolate's record, its line feed included, appended to *text.
  void Append(const Isolate& isolate, std::string* text);

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace talvorx

#endif  // TALVORX_WEB_CORE_CALLS_H_
