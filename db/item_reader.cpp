#include "db/item_reader.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <system_error>

#include "db/typed_number.h"

namespace talvorx {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEndCharacter(char c) { return c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSeparator(char c) { return c == ',' || IsBlank(c) || IsLineEndCharacter(c); }

// The digits of a short decimal, and the powers of ten it is divided by: every such whole
// number and power is a double exactly.
constexpr int kShortDecimalDigits = 15;
constexpr double kPowersOfTen[kShortDecimalDigits + 1] = {
    1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// Adds the digits from pos on to whole; returns where they end.
const char* AddDigits(const char* pos, const char* end, uint64_t* whole) {
  uint64_t sum = *whole;
  for (; pos < end; ++pos) {
    const unsigned digit = static_cast<unsigned char>(*pos) - unsigned{'0'};
    if (digit > 9) break;
    sum = sum * 10 + digit;
  }
  *whole = sum;
  return pos;
}

// Reads digits with at most one decimal point from begin, the form of nearly every value of a
// probability file ("5.25"). With at most 15 digits the value is a whole number m over 10^k,
// both exact, and the one division rounds it correctly: it is the double from_chars gives.
// Returns where the digits end, or nullptr for more digits.
const char* ReadShortDecimal(const char* begin, const char* end, double* value) {
  uint64_t whole = 0;
  const char* const point = AddDigits(begin, end, &whole);
  const char* pos = point;
  if (pos < end && *pos == '.') pos = AddDigits(pos + 1, end, &whole);
  // Past 15 digits the whole number may be inexact (or have wrapped): from_chars reads it.
  const long decimals = pos == point ? 0 : pos - point - 1;
  if ((point - begin) + decimals > kShortDecimalDigits) return nullptr;
  *value = static_cast<double>(whole) / kPowersOfTen[decimals];
  return pos;
}

}  // namespace

void ItemReader::SkipBlanks() {
  while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
}

void ItemReader::ConsumeLineEnd() {
  if (pos_ >= text_.size()) return;
  if (text_[pos_] == '\r') {
    ++pos_;
    CountLine();
    if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
  } else if (text_[pos_] == '\n') {
    ++pos_;
    CountLine();
  }
}

void ItemReader::CountLine() {
  // A file of more lines than 32 bits count names the rest by the last line they can.
  if (line_ < std::numeric_limits<int>::max()) ++line_;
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

bool ItemReader::ReadAnyNumber(float* value, bool* whole) {
  if (empty_item_pending_) {
    BeginItem();
    number_item_ = std::string_view();
    if (whole != nullptr) *whole = false;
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
  if (whole != nullptr) *whole = !number_item_.empty() && length == number_item_.size();
  ConsumeSeparator();
  return true;
}

bool ItemReader::ReadPlainNumber(float* value) {
  const char* const text = text_.data();
  const size_t size = text_.size();
  size_t pos = pos_;
  while (pos < size && IsBlank(text[pos])) ++pos;
  // Starting with a digit, the number from_chars reads is the one LeadingNumberValue reads
  // (no sign, no "inf" or "nan"); a D exponent, a value out of range or anything else behind
  // the number leaves the item to the general reading.
  if (pos == size || !IsDigit(text[pos])) return false;
  double number = 0.0;
  const char* end = nullptr;
  if (size - pos >= 4 && text[pos + 1] == '.' && IsDigit(text[pos + 2]) && IsDigit(text[pos + 3])) {
    // "9.80", the form of nearly every value: the short decimal ReadShortDecimal reads, without
    // its loops.
    end = text + pos + 4;
    number = ((text[pos] - '0') * 100 + (text[pos + 2] - '0') * 10 + (text[pos + 3] - '0')) /
             kPowersOfTen[2];
  } else {
    end = ReadShortDecimal(text + pos, text + size, &number);
  }
  const bool short_decimal = end != nullptr && (end == text + size || IsSeparator(*end));
  if (!short_decimal) {
    const auto [stop, error] = std::from_chars(text + pos, text + size, number);
    if (error != std::errc()) return false;
    if (stop != text + size && !IsSeparator(*stop)) return false;
    end = stop;
  }
  BeginItem();
  number_item_ = std::string_view(text + pos, static_cast<size_t>(end - (text + pos)));
  pos_ = static_cast<size_t>(end - text);
  // A short decimal is a finite value well within the float range.
  *value = short_decimal ? static_cast<float>(number) : ToSingle(number);
  // A comma right behind the number, the common separator, is taken here.
  if (pos_ < size && text[pos_] == ',') {
    ConsumeComma();
  } else {
    ConsumeSeparator();
  }
  return true;
}

}  // namespace talvorx
