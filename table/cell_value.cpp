/*
 * Turns the text of a table cell into whole hundredths of the scale, by one of two ways. A
 * percentage is split into digit strings, checked against the range while still text, and only
 * then made an int, so no floating point is involved. A code is brought to one spelling by CodeKey
 * both when it is stored and when it is looked up, which is why the two always meet.
 */
#include "table/cell_value.h"

#include "text/ascii.h"

namespace talvorx {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::optional<Percentage> ParsePercentage(std::string_view text, bool decimal_comma) {
  size_t pos = 0;
  auto skip_blanks = [&] {
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
  };
  auto digits = [&] {
    const size_t start = pos;
    while (pos < text.size() && IsDigit(text[pos])) ++pos;
    return std::string(text.substr(start, pos - start));
  };
  Percentage percentage;
  skip_blanks();
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
    percentage.negative = text[pos] == '-';
    ++pos;
  }
  percentage.whole = digits();
  if (percentage.whole.empty()) return std::nullopt;
  if (pos < text.size() && (text[pos] == '.' || (decimal_comma && text[pos] == ','))) {
    ++pos;
    percentage.fraction = digits();
    if (percentage.fraction.empty()) return std::nullopt;
  }
  skip_blanks();
  if (pos < text.size() && text[pos] == '%') ++pos;
  skip_blanks();
  if (pos != text.size()) return std::nullopt;
  // At least one digit must stay, hence the cap at size - 1: "007" loses two characters and leaves
  // "7", "000" also loses two and leaves "0".
  percentage.whole.erase(
      0, std::min(percentage.whole.find_first_not_of('0'), percentage.whole.size() - 1));
  return percentage;
}

bool WithinPercentRange(const Percentage& percentage) {
  const bool fraction_zero = percentage.fraction.find_first_not_of('0') == std::string::npos;
  const bool zero = percentage.whole == "0" && fraction_zero;
  if (percentage.negative) return zero;
  // With leading zeros gone, the length settles all but three-digit numbers, and among those text
  // order is number order.
  if (percentage.whole.size() < 3) return true;
  if (percentage.whole.size() > 3) return false;
  return percentage.whole < "100" || (percentage.whole == "100" && fraction_zero);
}

int ScaleHundredths(const Percentage& percentage) {
  int tenths = 0;
  for (const char c : percentage.whole) tenths = tenths * 10 + (c - '0');
  // 95.55 makes 95, then 955 with the first decimal; the second decimal, 5, rounds it to 956.
  // Later decimals cannot matter: 95.549 stays 955.
  tenths = tenths * 10 + (percentage.fraction.empty() ? 0 : percentage.fraction[0] - '0');
  if (percentage.fraction.size() > 1 && percentage.fraction[1] >= '5') ++tenths;
  return percentage.negative ? -tenths : tenths;
}

std::string CodeKey(std::string_view symbol) {
  constexpr std::string_view kMinus = "\xE2\x88\x92";   // U+2212
  constexpr std::string_view kEnDash = "\xE2\x80\x93";  // U+2013
  std::string key;
  for (size_t pos = 0; pos < symbol.size(); ++pos) {
    const std::string_view rest = symbol.substr(pos);
    if (rest.substr(0, 3) == kMinus || rest.substr(0, 3) == kEnDash) {
      key.push_back('-');
      // The loop's own step takes the third byte of the dash.
      pos += 2;
      continue;
    }
    const char c = symbol[pos];
    if (IsBlank(c)) continue;
    key.push_back(FoldAscii(c));
  }
  return key;
}

CodeTable::CodeTable()
    : codes_{{"+", 950},  {"(+)", 820}, {"[+]", 820}, {"d", 500},   {"v", 500},
             {"nd", 500}, {"?", 500},   {"(-)", 180}, {"[-]", 180}, {"-", 50}} {}

void CodeTable::Set(std::string_view symbol, int hundredths) {
  codes_[CodeKey(symbol)] = hundredths;
}

std::optional<int> CodeTable::Find(std::string_view cell) const {
  std::string key = CodeKey(cell);
  if (key.empty()) return std::nullopt;
  auto found = codes_.find(key);
  // Looked up at each call, not copied, so "w" follows a changed "+".
  if (found == codes_.end() && key == "w") found = codes_.find("+");
  if (found == codes_.end()) return std::nullopt;
  return found->second;
}

}  // namespace talvorx
