// How the fuzz targets read their input: sections split at "%%\n" (the database files, the
// keys), and a key stream in which a NUL byte and the byte behind it make one key without a
// character. Seeds in fuzz/corpus/ are written in this form and stay readable.
#ifndef TALVORX_FUZZ_FUZZ_INPUT_H_
#define TALVORX_FUZZ_FUZZ_INPUT_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "console/keyboard.h"
#include "edition/edition.h"
#include "tests/memory_keyboard.h"

namespace talvorx {

// Stops the fuzzer with a report when a property of the code does not hold.
inline void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "property broken: %s\n", what);
  std::abort();
}

// The first count - 1 sections end at a "%%\n"; the last one takes the rest. Missing sections
// are empty.
inline std::vector<std::string_view> SplitSections(const uint8_t* data, size_t size, size_t count) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> sections;
  while (sections.size() + 1 < count) {
    const size_t end = rest.find("%%\n");
    if (end == std::string_view::npos) {
      sections.push_back(rest);
      rest = {};
      continue;
    }
    sections.push_back(rest.substr(0, end));
    rest.remove_prefix(end + 3);
  }
  sections.push_back(rest);
  return sections;
}

// The input of the two database targets, in five sections: options ("1" for the earlier
// edition, "k" when the keys do not begin by naming the three files), the organism-name, test-name
// and probability files, and the keys.
struct DatabaseInput {
  Edition edition = Edition::kTalvorx2;
  bool keys_only = false;
  std::string_view organisms;
  std::string_view tests;
  std::string_view probabilities;
  std::string_view keys;
};

inline DatabaseInput SplitDatabaseInput(const uint8_t* data, size_t size) {
  const std::vector<std::string_view> sections = SplitSections(data, size, 5);
  DatabaseInput input;
  if (sections[0].find('1') != std::string_view::npos) input.edition = Edition::kTalvorx;
  input.keys_only = sections[0].find('k') != std::string_view::npos;
  input.organisms = sections[1];
  input.tests = sections[2];
  input.probabilities = sections[3];
  input.keys = sections[4];
  return input;
}

// Queues keys: a NUL byte and the byte behind it are one key without a character (its code),
// every other character is one key, "\n" being Enter.
inline void TypeKeys(MemoryKeyboard& keyboard, std::string_view keys) {
  while (!keys.empty()) {
    const size_t nul = keys.find('\0');
    keyboard.Type(keys.substr(0, nul));
    if (nul == std::string_view::npos) break;
    if (nul + 1 < keys.size()) {
      keyboard.Press(SpecialKey(static_cast<unsigned char>(keys[nul + 1])));
      keys.remove_prefix(nul + 2);
    } else {
      keyboard.Press(std::string(1, '\0'));
      keys.remove_prefix(nul + 1);
    }
  }
}

// True when text shows a number that is not a number or infinite: "nan" or "inf" in any case,
// standing as a word of its own. The middle letters (a of nan, n of inf) are found with memchr,
// which runs uninstrumented: a byte-by-byte scan would cost more than most of a run.
inline bool ShowsNonFiniteNumber(std::string_view text) {
  auto is_letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  // Whether the three letters around the middle one at pos spell a word of their own.
  auto word_around = [&](size_t pos) {
    if (pos == 0 || pos + 1 >= text.size()) return false;
    const char first = lower(text[pos - 1]);
    const char middle = lower(text[pos]);
    const char third = lower(text[pos + 1]);
    const bool nan = first == 'n' && middle == 'a' && third == 'n';
    const bool inf = first == 'i' && middle == 'n' && third == 'f';
    if (!nan && !inf) return false;
    const bool starts_word = pos == 1 || !is_letter(text[pos - 2]);
    const bool ends_word = pos + 2 == text.size() || !is_letter(text[pos + 2]);
    return starts_word && ends_word;
  };
  for (const char middle : {'a', 'A', 'n', 'N'}) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    for (const char* p = begin; p < end;) {
      const void* found = std::memchr(p, middle, static_cast<size_t>(end - p));
      if (found == nullptr) break;
      const char* at = static_cast<const char*>(found);
      if (word_around(static_cast<size_t>(at - begin))) return true;
      p = at + 1;
    }
  }
  return false;
}

// Input that could spell those words by itself: the letters a and f are replaced, so that what
// the user typed or what a database file holds never looks like such a number on the screen.
inline std::string WithoutNonFiniteWords(std::string_view text) {
  std::string cleaned(text);
  for (char& c : cleaned) {
    if (c == 'a' || c == 'A') c = 'b';
    if (c == 'f' || c == 'F') c = 'g';
  }
  return cleaned;
}

}  // namespace talvorx

#endif  // TALVORX_FUZZ_FUZZ_INPUT_H_
