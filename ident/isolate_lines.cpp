/*
 * Turns one line of text into an isolate in a single pass over its results, through a 256-entry
 * table built at compile time from ParseResult. The line is trimmed, set aside if it is empty or a
 * comment, and split at its last comma; each byte after the comma is then stored, passed over or
 * refused according to its code. The count is checked last, so a bad character is reported before
 * a wrong number of results. After a fault the isolate may already hold the strain and part of the
 * results.
 */
#include "ident/isolate_lines.h"

#include <optional>
#include <vector>

#include "text/blanks.h"

namespace talvorx {

namespace {

constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// What each byte of the results stands for, looked up rather than compared, so that a line of
// mixed results takes no branch a processor must guess: a result, a blank, or neither.
constexpr unsigned char kBlankCode = 3;
// ReadIsolateLine tells a result from the rest by the one comparison code >= kBlankCode, so each
// Result value has to lie below it.
static_assert(static_cast<unsigned char>(Result::kNotDone) < kBlankCode &&
              static_cast<unsigned char>(Result::kPositive) < kBlankCode &&
              static_cast<unsigned char>(Result::kNegative) < kBlankCode);
constexpr unsigned char kNoResultCode = 4;

struct ResultCodes {
  unsigned char of[256];
};

constexpr ResultCodes MakeResultCodes() {
  ResultCodes codes{};
  for (int c = 0; c < 256; ++c) {
    const char code = static_cast<char>(c);
    const std::optional<Result> result = ParseResult(code);
    codes.of[c] =
        result ? static_cast<unsigned char>(*result) : (IsBlank(code) ? kBlankCode : kNoResultCode);
  }
  return codes;
}

constexpr ResultCodes kResultCodes = MakeResultCodes();

// A character as the fault shows it: itself when printable, otherwise its code.
std::string Shown(char c) {
  // Made unsigned before the shift, so that 0xC3 gives the digit indexes 12 and 3 and not a
  // negative index where char is signed.
  const unsigned char code = static_cast<unsigned char>(c);
  if (code >= 0x21 && code < 0x7F) return std::string("\"") + c + "\"";
  static const char kHex[] = "0123456789ABCDEF";
  return std::string("byte 0x") + kHex[code >> 4] + kHex[code & 15];
}

}  // namespace

LineKind ReadIsolateLine(std::string_view line, int test_count, Isolate* isolate,
                         std::string* fault) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const std::string_view content = WithoutBlanksAround(line);
  if (content.empty() || content.front() == '#') return LineKind::kSkipped;
  const size_t comma = line.rfind(',');
  if (comma == std::string_view::npos) {
    *fault = "no comma between strain and results";
    return LineKind::kFault;
  }
  isolate->strain = std::string(WithoutBlanksAround(line.substr(0, comma)));
  std::vector<Result>& results = isolate->results.results;
  results.clear();
  results.reserve(static_cast<size_t>(test_count > 0 ? test_count : 0));
  for (const char c : line.substr(comma + 1)) {
    const unsigned char code = kResultCodes.of[static_cast<unsigned char>(c)];
    if (code >= kBlankCode) {
      if (code == kBlankCode) continue;
      *fault = Shown(c) + " is not a result (+, - or 0)";
      return LineKind::kFault;
    }
    results.push_back(static_cast<Result>(code));
  }
  if (results.size() != static_cast<size_t>(test_count)) {
    *fault = std::to_string(results.size()) + (results.size() == 1 ? " result" : " results") +
             " for " + std::to_string(test_count) + (test_count == 1 ? " test" : " tests");
    return LineKind::kFault;
  }
  return LineKind::kIsolate;
}

}  // namespace talvorx
