// The json record: JSON Lines, one object for each isolate, its members in a fixed order and no
// blanks: the candidates (or the best match when there are none), the results against the best
// match, the tests that separate the others.
#ifndef TALVORX_RECORD_JSON_WRITER_H_
#define TALVORX_RECORD_JSON_WRITER_H_

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "db/group_database.h"
#include "edition/edition.h"
#include "ident/report_findings.h"
#include "record/isolate_writer.h"
#include "record/json_text.h"
#include "record/record_context.h"

namespace talvorx {

// What is the same in every record (the names of the database, the members after the verdict)
// is written once, when the writer is made.
class JsonWriter : public IsolateWriter {
 public:
  // database must outlive the writer.
  JsonWriter(const GroupDatabase& database, Edition edition, const RecordContext& context);

  void Write(const Isolate& isolate, const Identification& identification,
             std::string* text) override;

 private:
  // `"candidates":[...]`: rank, species, scores and typicality of each.
  void AppendCandidates(const Identification& identification, const std::vector<int>& ranked,
                        std::string* text);
  // For an isolate without candidates, `,"best_match":{...}`: the species the verdict rests on,
  // its score and typicality.
  void AppendBestMatch(const Identification& identification, std::string* text);
  // `"against":[...]`: section D, each result against the best match with its fraction.
  void AppendAgainst(const IsolateResults& results, const std::vector<int>& ranked,
                     std::string* text);
  // `"separating":[...]`: section E, for each other candidate the tests that separate it.
  void AppendSeparating(const IsolateResults& results, const std::vector<int>& ranked,
                        std::string* text);
  // `,"next_tests":[...]`: each next test, its gain and the best species after either result.
  void AppendNextTests(const Identification& identification, std::string* text);
  // The end of a finding: its usual result and the closing brace.
  const std::string& FindingEnd(const TestFinding& finding) const;

  // The members after the verdict, the same in every record, and the record's end.
  static std::string RecordEnd(const RecordContext& context);

  const GroupDatabase& database_;
  const bool perfect_;
  const bool next_tests_;
  const std::string record_end_;
  // By species number: its name as JSON.
  std::vector<std::string> species_;
  // By test number: '{"test":NAME,', the start of a finding.
  std::vector<std::string> tests_;
  // A finding's end, by the usual result: ',"usual_result":"+"}'.
  std::string positive_end_;
  std::string negative_end_;
  // By verdict: ',"verdict":"..."'.
  std::array<std::string, 4> verdicts_;
  // The numbers that repeat: scores by their rounded text, the fractions of section D by the
  // database's value, the differences of section E by their own.
  JsonTextCache<std::string> score_texts_;
  JsonTextCache<uint32_t> fraction_texts_;
  JsonTextCache<uint64_t> difference_texts_;
  std::vector<Separation> separations_;
};

}  // namespace talvorx

#endif  // TALVORX_RECORD_JSON_WRITER_H_
