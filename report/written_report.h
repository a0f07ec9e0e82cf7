// WrittenReport gives the dialogue's diagnosis report of isolate after isolate as text, for a
// report that goes to a file rather than a screen: no bells, no pause, the tests not done always
// evaluated, each report headed by its strain.
#ifndef TALVORX_REPORT_WRITTEN_REPORT_H_
#define TALVORX_REPORT_WRITTEN_REPORT_H_

#include <memory>
#include <string>
#include <string_view>

#include "db/group_database.h"
#include "edition/edition.h"
#include "ident/isolate_results.h"
#include "ident/score_table.h"

namespace talvorx {

class WrittenReport {
 public:
  explicit WrittenReport(Edition edition);
  ~WrittenReport();
  WrittenReport(const WrittenReport&) = delete;
  WrittenReport& operator=(const WrittenReport&) = delete;

  // The report of one scored isolate. Reports one after another are parted by an empty line,
  // which the caller writes. A prior's file, when given, is named on a line under the heading.
  std::string Write(std::string_view strain, const GroupDatabase& database,
                    const IsolateResults& results, const ScoreTable& scores,
                    const std::string* prior_file = nullptr);

 private:
  struct Page;  // the console and transcript the reports are written on
  const Edition edition_;
  std::unique_ptr<Page> page_;
};

}  // namespace talvorx

#endif  // TALVORX_REPORT_WRITTEN_REPORT_H_
