// Small text helpers the tests share: a text repeated, how often a part stands in a text, and
// texts that put every byte value everywhere.
#ifndef TALVORX_TESTS_TEXT_HELPERS_H_
#define TALVORX_TESTS_TEXT_HELPERS_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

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

// Texts of plain letters with one byte of every value at every place of the first words: the
// word-at-a-time loops must stop, and count, exactly where the byte-by-byte rules do.
inline std::vector<std::string> TextsWithEveryByteEverywhere() {
  std::vector<std::string> texts;
  for (int byte = 0; byte < 256; ++byte) {
    for (size_t place = 0; place < 19; ++place) {
      std::string text(19, 'x');
      text[place] = static_cast<char>(byte);
      texts.push_back(text);
    }
  }
  texts.push_back("\xC3\xA9" + std::string(16, 'e') + "\xE2\x95\x93" + std::string(9, 'z'));
  return texts;
}

}  // namespace talvorx

#endif  // TALVORX_TESTS_TEXT_HELPERS_H_
