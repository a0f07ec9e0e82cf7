#include "ident/isolate_lines.h"

#include <optional>
#include <vector>

#include "text/blanks.h"

namespace talvorx {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A character as the fault shows it: itself when printable, otherwise its code.
std::string Shown(char c) {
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
    if (IsBlank(c)) continue;
    const std::optional<Result> result = ParseResult(c);
    if (!result) {
      *fault = Shown(c) + " is not a result (+, - or 0)";
      return LineKind::kFault;
    }
    results.push_back(*result);
  }
  if (results.size() != static_cast<size_t>(test_count)) {
    *fault = std::to_string(results.size()) + (results.size() == 1 ? " result" : " results") +
             " for " + std::to_string(test_count) + (test_count == 1 ? " test" : " tests");
    return LineKind::kFault;
  }
  return LineKind::kIsolate;
}

}  // namespace talvorx
