// The yardstick of the session benchmark: the least an identification needs. Reads the three
// files of a group, parses the values, scores one isolate and prints the best match; no
// dialogue and no console.
//
// Standard input gives four lines: the organism-name file, the test-name file, the probability
// file and the results, one character for every test: "+", "-" or "0" (not done).
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool ReadWholeFile(const char* path, std::string* bytes) {
  FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  char buffer[65536];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes->append(buffer, n);
  std::fclose(file);
  return true;
}

std::vector<std::string_view> Lines(std::string_view bytes) {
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
std::vector<float> Values(const std::string& bytes) {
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

}  // namespace

int main() {
  std::string input;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;) input.append(buffer, n);
  const std::vector<std::string_view> lines = Lines(input);
  if (lines.size() < 4) {
    std::fprintf(stderr, "standard input: three file names and the results, one to a line\n");
    return 2;
  }
  std::string organisms, tests, probabilities;
  if (!ReadWholeFile(std::string(lines[0]).c_str(), &organisms) ||
      !ReadWholeFile(std::string(lines[1]).c_str(), &tests) ||
      !ReadWholeFile(std::string(lines[2]).c_str(), &probabilities)) {
    std::fprintf(stderr, "a file cannot be read\n");
    return 1;
  }
  const std::vector<std::string_view> names = Lines(organisms);
  const size_t species = names.size();
  const size_t test_count = Lines(tests).size();
  const std::vector<float> values = Values(probabilities);
  const std::string_view results = lines[3];
  if (species == 0 || results.size() != test_count || values.size() < species * test_count) {
    std::fprintf(stderr, "the files and the results do not match\n");
    return 1;
  }

  // The log-likelihood of the results for every species; the best one and its share.
  std::vector<double> log_likelihoods(species, 0.0);
  for (size_t i = 0; i < species; ++i) {
    double sum = 0;
    for (size_t j = 0; j < test_count; ++j) {
      const double positive = values[i * test_count + j] / 10.0;
      if (results[j] == '+') sum += std::log(positive);
      if (results[j] == '-') sum += std::log(1.0 - positive);
    }
    log_likelihoods[i] = sum;
  }
  size_t best = 0;
  for (size_t i = 1; i < species; ++i) {
    if (log_likelihoods[i] > log_likelihoods[best]) best = i;
  }
  double total = 0;
  for (const double sum : log_likelihoods) total += std::exp(sum - log_likelihoods[best]);
  std::printf("%.*s %.3f\n", static_cast<int>(names[best].size()), names[best].data(), 1.0 / total);
  return 0;
}
