// The csv (RFC 4180, CR LF) and tsv (tabs, LF) records: a header, then a row for each candidate,
// or one row with rank 0 and the best match's typicality for an isolate without candidates.
#ifndef TALVORX_RECORD_TABLE_WRITER_H_
#define TALVORX_RECORD_TABLE_WRITER_H_

#include <string>
#include <string_view>
#include <vector>

#include "db/group_database.h"
#include "edition/edition.h"
#include "record/isolate_writer.h"
#include "record/output_format.h"

namespace talvorx {

class TableWriter : public IsolateWriter {
 public:
  // format is csv or tsv; database must outlive the writer. With next_test, a last column names
  // each isolate's best next test.
  TableWriter(const GroupDatabase& database, Edition edition, OutputFormat format,
              bool next_test = false);

  std::string Header() const override;
  void Write(const Isolate& isolate, const Identification& identification,
             std::string* text) override;

 private:
  std::string Field(std::string_view text) const;

  const GroupDatabase& database_;
  const bool perfect_;
  const bool tabs_;
  const bool next_test_;
  const char separator_;
  const char* const line_end_;
  // By species number: its name as a field, made once.
  std::vector<std::string> species_;
  // By test number: its name as a field, when the next test is written.
  std::vector<std::string> tests_;
};

}  // namespace talvorx

#endif  // TALVORX_RECORD_TABLE_WRITER_H_
