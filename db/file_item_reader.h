// FileItemReader reads the names or the values of one database file, one item after another,
// each with its line, and tells a FaultReporter of every fault it meets, without judging it.
#ifndef TALVORX_DB_FILE_ITEM_READER_H_
#define TALVORX_DB_FILE_ITEM_READER_H_

#include <string>
#include <string_view>

#include "db/item_reader.h"
#include "db/probability_scale.h"

namespace talvorx {

// What is wrong with an item, or with the file where an item was wanted. A value item may have
// two faults, one of its form and one of its value, reported in this order ("abc" is not a
// number, and its value 0 leaves a logarithm undefined).
enum class ItemFaultKind {
  kPastEnd,     // the file had ended when one more item was read
  kEmptyItem,   // an empty name, or an empty value item (read as 0)
  kNotANumber,  // a value item that is not a number all through; its value is the number at its
                // start, 0 when there is none
  kOffScale,    // a value at or below 0 or at or above 10: the logarithm of P or of 10 - P is
                // undefined
  kOutsideUsableScale,  // a value above 0 and below 10 but outside kUsableLowest..kUsableHighest
};

struct ItemFault {
  std::string_view file;  // the file's name, as the reader was given it
  int line = 0;           // from 1; for kPastEnd the line of the last item, 0 when there was none
  ItemFaultKind kind = ItemFaultKind::kPastEnd;
  std::string_view text;  // the item's characters as they stand (the name for a name item)
  int item = 0;           // the item's number in the file, from 1; for kPastEnd the one wanted
  float value = 0.0f;     // the value read, for the faults of a value item
};

// Receives the faults of the files a reader reads. Each consumer has its own: the loader minds
// only the end of a file, the own-database count the first value off the usable scale, the check
// every fault.
class FaultReporter {
 public:
  virtual ~FaultReporter() = default;

  // Called for each fault as it is met, in file order. The fault's texts are valid only during
  // the call.
  virtual void Report(const ItemFault& fault) = 0;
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
  void Report(ItemFaultKind kind, std::string_view text, float value);

  std::string_view file_name_;
  FaultReporter* reporter_;
  // A name file's text converted to UTF-8; empty for the probability file.
  std::string name_text_;
  ItemReader items_;
  int item_count_ = 0;
};

}  // namespace talvorx

#endif  // TALVORX_DB_FILE_ITEM_READER_H_
