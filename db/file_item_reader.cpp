#include "db/file_item_reader.h"

#include "db/dos_text.h"

namespace talvorx {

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

void FileItemReader::ReportPastEnd() {
  if (reporter_ == nullptr) return;
  ItemFault fault;
  fault.file = file_name_;
  fault.line = items_.item_line();
  fault.kind = ItemFaultKind::kPastEnd;
  fault.item = item_count_ + 1;
  reporter_->Report(fault);
}

void FileItemReader::ReportValueFaults(float value) {
  const std::string_view text = items_.number_item();
  if (text.empty()) {
    Report(ItemFaultKind::kEmptyItem, text, value);
  } else if (!items_.whole_number()) {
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
