#include "db/item_reader.h"

#include <charconv>
#include <system_error>

#include "db/typed_number.h"

namespace talvorx {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEndCharacter(char c) { return c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void ItemReader::SkipBlanks() {
  while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
}

void ItemReader::ConsumeLineEnd() {
  if (pos_ >= text_.size()) return;
  if (text_[pos_] == '\r') {
    ++pos_;
    ++line_;
    if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
  } else if (text_[pos_] == '\n') {
    ++pos_;
    ++line_;
  }
}

void ItemReader::BeginItem() { item_line_ = line_; }

void ItemReader::ConsumeComma() {
  ++pos_;
  if (pos_ >= text_.size()) empty_item_pending_ = true;
}

void ItemReader::ConsumeSeparator() {
  SkipBlanks();
  if (pos_ >= text_.size()) return;
  if (text_[pos_] == ',') {
    ConsumeComma();
  } else {
    ConsumeLineEnd();
  }
}

bool ItemReader::ReadText(std::string* item) {
  if (empty_item_pending_) {
    BeginItem();
    empty_item_pending_ = false;
    item->clear();
    return true;
  }
  if (AtEnd()) return false;
  BeginItem();
  SkipBlanks();
  if (pos_ < text_.size() && text_[pos_] == '"') {
    const size_t start = ++pos_;
    while (pos_ < text_.size() && text_[pos_] != '"' && !IsLineEndCharacter(text_[pos_])) ++pos_;
    item->assign(text_.substr(start, pos_ - start));
    if (pos_ < text_.size() && text_[pos_] == '"') {
      ++pos_;
      ConsumeSeparator();
    } else {
      ConsumeLineEnd();
    }
    return true;
  }
  const size_t start = pos_;
  while (pos_ < text_.size() && text_[pos_] != ',' && !IsLineEndCharacter(text_[pos_])) ++pos_;
  size_t end = pos_;
  while (end > start && IsBlank(text_[end - 1])) --end;
  item->assign(text_.substr(start, end - start));
  if (pos_ < text_.size() && text_[pos_] == ',') {
    ConsumeComma();
  } else {
    ConsumeLineEnd();
  }
  return true;
}

bool ItemReader::ReadNumber(float* value) {
  if (!empty_item_pending_ && ReadPlainNumber(value)) return true;
  if (empty_item_pending_) {
    BeginItem();
    number_item_ = std::string_view();
    empty_item_pending_ = false;
    *value = 0.0f;
    return true;
  }
  if (AtEnd()) return false;
  BeginItem();
  SkipBlanks();
  const size_t start = pos_;
  while (pos_ < text_.size() && text_[pos_] != ',' && !IsBlank(text_[pos_]) &&
         !IsLineEndCharacter(text_[pos_])) {
    ++pos_;
  }
  number_item_ = text_.substr(start, pos_ - start);
  size_t length;
  *value = ToSingle(LeadingNumberValue(number_item_, &length));
  ConsumeSeparator();
  return true;
}

inline bool ItemReader::ReadPlainNumber(float* value) {
  const char* const text = text_.data();
  const size_t size = text_.size();
  size_t pos = pos_;
  while (pos < size && IsBlank(text[pos])) ++pos;
  // Starting with a digit, the number from_chars reads is the one LeadingNumberValue reads
  // (no sign, no "inf" or "nan"); a D exponent, a value out of range or anything else behind
  // the number leaves the item to the general reading.
  if (pos == size || !IsDigit(text[pos])) return false;
  double number = 0.0;
  const auto [end, error] = std::from_chars(text + pos, text + size, number);
  if (error != std::errc()) return false;
  if (end != text + size && *end != ',' && !IsBlank(*end) && !IsLineEndCharacter(*end)) {
    return false;
  }
  BeginItem();
  number_item_ = std::string_view(text + pos, static_cast<size_t>(end - (text + pos)));
  pos_ = static_cast<size_t>(end - text);
  *value = ToSingle(number);
  ConsumeSeparator();
  return true;
}

}  // namespace talvorx
