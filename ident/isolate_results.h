// IsolateResults holds the isolate's result on every test: positive, negative or not done.
// ParseResult is the one place where the codes "+", "-" and "0" are read.
#ifndef TALVORX_IDENT_ISOLATE_RESULTS_H_
#define TALVORX_IDENT_ISOLATE_RESULTS_H_

#include <optional>
#include <string_view>
#include <vector>

namespace talvorx {

enum class Result : unsigned char { kNotDone, kPositive, kNegative };

// The result a typed or written code stands for: "+" positive, "-" negative, "0" not done;
// none for any other text.
constexpr std::optional<Result> ParseResult(std::string_view code) {
  if (code == "+") return Result::kPositive;
  if (code == "-") return Result::kNegative;
  if (code == "0") return Result::kNotDone;
  return std::nullopt;
}
constexpr std::optional<Result> ParseResult(char code) {
  switch (code) {
    case '+':
      return Result::kPositive;
    case '-':
      return Result::kNegative;
    case '0':
      return Result::kNotDone;
    default:
      return std::nullopt;
  }
}

// The code that stands for result.
constexpr char ResultCode(Result result) {
  switch (result) {
    case Result::kPositive:
      return '+';
    case Result::kNegative:
      return '-';
    case Result::kNotDone:
      break;
  }
  return '0';
}

struct IsolateResults {
  std::vector<Result> results;  // results[j - 1] is R(j); empty until the first entry

  // R(test); not done for a test the list does not hold.
  Result Of(int test) const {
    if (test < 1 || static_cast<size_t>(test) > results.size()) return Result::kNotDone;
    return results[static_cast<size_t>(test) - 1];
  }
};

}  // namespace talvorx

#endif  // TALVORX_IDENT_ISOLATE_RESULTS_H_
