// FileItemReader reads the names or the values of one database file, one item after another,
// each with its line, and tells a FaultReporter of every fault it meets, without judging it.
#ifndef TALVORX_DB_FILE_ITEM_READER_H_
#define TALVORX_DB_FILE_ITEM_READER_H_

#include <string>
#include <string_view>

#include "db/fault.h"
#include "db/item_reader.h"
#include "db/probability_scale.h"

namespace talvorx {

// Receives the faults of the files a reader reads. Each consumer has its own: the loader minds
// only the end of a file, the own-database count the first value off the usable scale, the check
// every fault.
class FaultReporter {
 public:
  virtual ~FaultReporter() = default;

  // Called for each fault as it is met, in file order; valid only during the call. Its line is
  // the item's (for kPastEnd the last item's, 0 when there was none), its column the item's
  // number in the file (for kPastEnd the one wanted), its message the item's text as it stands.
  // value is the value read, for the faults of a value item.
  virtual void Report(const Fault& fault, float value) = 0;
};

class FileItemReader {
 public:
  enum class Kind { kNames, kValues };

  // Reads the file named file_name from bytes, its whole contents as read (FileText and, for a
  // name file, NameFileText are applied here). bytes, file_name and *reporter must remain live
  // while the reader is in use; reporter may be null when no fault matters.
  FileItemReader(Kind kind, std::string_view file_name, std::string_view bytes,
                 FaultReporter* reporter);

  FileItemReader(const FileItemReader&) = delete;
  FileItemReader& operator=(const FileItemReader&) = delete;

  // True when the file holds no more items.
  bool AtEnd() const { return items_.AtEnd(); }

  // Reads the next name (from a name file) or value (from the probability file). Both return
  // false, report kPastEnd and leave *name or *value alone when the file had already ended.
  bool ReadName(std::string* name);
  bool ReadValue(float* value) {
    bool whole = false;
    if (!items_.ReadNumber(value, &whole)) {
      ReportPastEnd();
      return false;
    }
    ++item_count_;
    // Most values are plain numbers on the usable scale; only the others need a closer look.
    if (!(*value >= kUsableLowest && *value <= kUsableHighest) || !whole) {
      ReportValueFaults(*value, whole);
    }
    return true;
  }

  // Reads up to count values into values[0..count), as count calls of ReadValue would, and
  // returns how many were read: fewer than count only when the file ended first (kPastEnd). The
  // loops of the loader and the own-database count, the hot path of a session, run here.
  int ReadValues(float* values, int count);

  // The line, from 1, on which the item read last starts (0 before the first).
  int line() const { return items_.item_line(); }
  // The characters of the value item read last, as they stand in the file.
  std::string_view value_text() const { return items_.number_item(); }
  // The items read so far.
  int item_count() const { return item_count_; }
  std::string_view file_name() const { return file_name_; }

 private:
  void ReportPastEnd();
  void ReportValueFaults(float value, bool whole);
  void Report(FaultKind kind, std::string_view text, float value);

  std::string_view file_name_;
  FaultReporter* reporter_;
  // The fault handed to the reporter, kept so that its texts keep their room from one to the
  // next: a file of faults costs no allocation for each.
  Fault fault_;
  // A name file's text converted to UTF-8; empty for the probability file.
  std::string name_text_;
  ItemReader items_;
  int item_count_ = 0;
};

}  // namespace talvorx

#endif  // TALVORX_DB_FILE_ITEM_READER_H_
