/*
 * Takes items from items_ one at a time, counts them and turns those that are missing, empty,
 * malformed or out of range into faults for the reporter. An item is counted before its fault is
 * reported, because Report uses item_count_ as the column, whereas ReportPastEnd names the item
 * after the last one counted. A faulty item does not stop the reading; only the end of the file
 * does.
 */
#include "db/file_item_reader.h"

#include "db/dos_text.h"

namespace talvorx {

// name_text_ must be initialized before items_, which views it; the order of the members in the
// class decides this, not the order written here.
FileItemReader::FileItemReader(Kind kind, std::string_view file_name, std::string_view bytes,
                               FaultReporter* reporter)
    : file_name_(file_name),
      reporter_(reporter),
      fault_{std::string(file_name), 0, 0, FaultKind::kPastEnd, ""},
      name_text_(kind == Kind::kNames ? NameFileText(FileText(bytes)) : std::string()),
      items_(kind == Kind::kNames ? std::string_view(name_text_) : FileText(bytes)) {}

bool FileItemReader::ReadName(std::string* name) {
  if (!items_.ReadText(name)) {
    ReportPastEnd();
    return false;
  }
  ++item_count_;
  if (name->empty()) Report(FaultKind::kEmptyItem, *name, 0.0f);
  return true;
}

int FileItemReader::ReadValues(float* values, int count) {
  const int first = item_count_;
  if (reporter_ == nullptr) {
    // Nothing is judged: the loop of the loader, as lean as the reading allows.
    for (int k = 0; k < count; ++k) {
      if (!items_.ReadNumber(&values[k])) {
        item_count_ = first + k;
        return k;
      }
    }
    item_count_ = first + count;
    return count;
  }
  for (int k = 0; k < count; ++k) {
    bool whole = false;
    if (!items_.ReadNumber(&values[k], &whole)) {
      item_count_ = first + k;
      ReportPastEnd();
      return k;
    }
    const float value = values[k];
    // The range test is negated so that NaN, which fails both comparisons, is reported too.
    if (!(value >= kUsableLowest && value <= kUsableHighest) || !whole) {
      // Counted now for the column: after 2 earlier items, k = 1 is item 4.
      item_count_ = first + k + 1;
      ReportValueFaults(value, whole);
    }
  }
  item_count_ = first + count;
  return count;
}

void FileItemReader::ReportPastEnd() {
  if (reporter_ == nullptr) return;
  fault_.line = items_.item_line();
  fault_.kind = FaultKind::kPastEnd;
  fault_.column = item_count_ + 1;
  fault_.message.clear();
  reporter_->Report(fault_, 0.0f);
}

void FileItemReader::ReportValueFaults(float value, bool whole) {
  const std::string_view text = items_.number_item();
  // An empty item is not also reported as not a number, but the scale test below still applies to
  // its value.
  if (text.empty()) {
    Report(FaultKind::kEmptyItem, text, value);
  } else if (!whole) {
    Report(FaultKind::kNotANumber, text, value);
  }
  if (!(value > 0.0f && value < kScaleTop)) {
    Report(FaultKind::kOffScale, text, value);
  } else if (value < kUsableLowest || value > kUsableHighest) {
    Report(FaultKind::kOutsideUsableScale, text, value);
  }
}

void FileItemReader::Report(FaultKind kind, std::string_view text, float value) {
  if (reporter_ == nullptr) return;
  fault_.line = items_.item_line();
  fault_.kind = kind;
  fault_.message.assign(text);
  fault_.column = item_count_;
  reporter_->Report(fault_, value);
}

}  // namespace talvorx
