// The file reading the yardsticks share, kept to the least they need: a whole file, its lines,
// and the values of a probability file. No checks beyond what their loops need.
#ifndef TALVORX_BENCH_BARE_FILES_H_
#define TALVORX_BENCH_BARE_FILES_H_

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace talvorx_bare {

inline bool ReadWholeFile(const char* path, std::string* bytes) {
  FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  char buffer[65536];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes->append(buffer, n);
  std::fclose(file);
  return true;
}

// The lines of bytes without their line ends; the last may lack one.
inline std::vector<std::string_view> Lines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  while (!bytes.empty()) {
    size_t end = bytes.find('\n');
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    bytes.remove_prefix(end == bytes.size() ? end : end + 1);
  }
  return lines;
}

// The values separated by commas, blanks and line ends.
inline std::vector<float> Values(const std::string& bytes) {
  std::vector<float> values;
  const char* p = bytes.data();
  const char* end = p + bytes.size();
  while (p < end) {
    if (*p == ',' || *p == ' ' || *p == '\r' || *p == '\n') {
      ++p;
      continue;
    }
    double value = 0;
    const std::from_chars_result parsed = std::from_chars(p, end, value);
    if (parsed.ec != std::errc()) {
      ++p;
      continue;
    }
    values.push_back(static_cast<float>(value));
    p = parsed.ptr;
  }
  return values;
}

}  // namespace talvorx_bare

#endif  // TALVORX_BENCH_BARE_FILES_H_
