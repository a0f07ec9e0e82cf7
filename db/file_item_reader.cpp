/*
 * Hands out the items of one file in order while counting them, and turns what it meets into
 * faults for the reporter. The constructor prepares the text, and the read methods take items from
 * it and advance the count. Faults take their line from the item reader and their number from
 * item_count_, so the count must be up to date before a fault is reported.
 */
#include "db/file_item_reader.h"

#include "db/dos_text.h"

namespace talvorx {

// items_ views name_text_ for a name file, so name_text_ must be declared, and thus initialised,
// before it.
FileItemReader::FileItemReader(Kind kind, std::string_view file_name, std::string_view bytes,
                               FaultReporter* reporter)
    : file_name_(file_name),
      reporter_(reporter),
      name_text_(kind == Kind::kNames ? NameFileText(FileText(bytes)) : std::string()),
      items_(kind == Kind::kNames ? std::string_view(name_text_) : FileText(bytes)) {}

bool FileItemReader::ReadName(std::string* name) {
  if (!items_.ReadText(name)) {
    ReportPastEnd();
    return false;
  }
  ++item_count_;
  if (name->empty()) Report(ItemFaultKind::kEmptyItem, *name, 0.0f);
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
  // item_count_ is brought up to date only before a fault and on leaving, not for each value.
  for (int k = 0; k < count; ++k) {
    bool whole = false;
    if (!items_.ReadNumber(&values[k], &whole)) {
      item_count_ = first + k;
      ReportPastEnd();
      return k;
    }
    const float value = values[k];
    // Written as a negated range so that a NaN, which fails every comparison, is also sent on to
    // be reported.
    if (!(value >= kUsableLowest && value <= kUsableHighest) || !whole) {
      item_count_ = first + k + 1;
      ReportValueFaults(value, whole);
    }
  }
  item_count_ = first + count;
  return count;
}

void FileItemReader::ReportPastEnd() {
  if (reporter_ == nullptr) return;
  ItemFault fault;
  fault.file = file_name_;
  fault.line = items_.item_line();
  fault.kind = ItemFaultKind::kPastEnd;
  // The count covers items actually read, so the one wanted is the next: after 4 items the fault
  // names item 5.
  fault.item = item_count_ + 1;
  reporter_->Report(fault);
}

void FileItemReader::ReportValueFaults(float value, bool whole) {
  const std::string_view text = items_.number_item();
  // An empty item is reported as empty only, not also as not a number; its value 0 then gives a
  // second fault, off scale.
  if (text.empty()) {
    Report(ItemFaultKind::kEmptyItem, text, value);
  } else if (!whole) {
    Report(ItemFaultKind::kNotANumber, text, value);
  }
  if (!(value > 0.0f && value < kScaleTop)) {
    Report(ItemFaultKind::kOffScale, text, value);
  } else if (value < kUsableLowest || value > kUsableHighest) {
    Report(ItemFaultKind::kOutsideUsableScale, text, value);
  }
}

void FileItemReader::Report(ItemFaultKind kind, std::string_view text, float value) {
  if (reporter_ == nullptr) return;
  ItemFault fault;
  fault.file = file_name_;
  fault.line = items_.item_line();
  fault.kind = kind;
  fault.text = text;
  fault.item = item_count_;
  fault.value = value;
  reporter_->Report(fault);
}

}  // namespace talvorx
