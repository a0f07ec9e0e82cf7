// Small text helpers the tests share: a text repeated, and how often a part stands in a text.
#ifndef TALVORX_TESTS_TEXT_HELPERS_H_
#define TALVORX_TESTS_TEXT_HELPERS_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace talvorx {

inline std::string Repeat(std::string_view text, int count) {
  std::string repeated;
  for (int k = 0; k < count; ++k) repeated += text;
  return repeated;
}

// Occurrences of part in text, overlapping ones included.
inline size_t Occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

}  // namespace talvorx

#endif  // TALVORX_TESTS_TEXT_HELPERS_H_
