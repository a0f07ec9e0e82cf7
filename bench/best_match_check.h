// Holds a yardstick's output to the program's: each line STRAIN,SPECIES,SCORE,SHARE of the
// yardstick against the rank 1 row of the same strain in identify --format csv.
#ifndef TALVORX_BENCH_BEST_MATCH_CHECK_H_
#define TALVORX_BENCH_BEST_MATCH_CHECK_H_

#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace talvorx {

// The fields of a line split at its commas, its line end left out.
inline std::vector<std::string_view> CommaFields(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  std::vector<std::string_view> fields;
  for (size_t start = 0;;) {
    const size_t comma = line.find(',', start);
    fields.push_back(line.substr(start, comma - start));
    if (comma == std::string_view::npos) return fields;
    start = comma + 1;
  }
}

// Calls visit with every line of text, its line end left out.
template <typename Visit>
void ForEachLine(std::string_view text, Visit visit) {
  while (!text.empty()) {
    const size_t end = text.find('\n');
    visit(text.substr(0, end));
    if (end == std::string_view::npos) return;
    text.remove_prefix(end + 1);
  }
}

struct BestMatchComparison {
  size_t lines = 0;      // lines of the yardstick
  size_t differing = 0;  // of them, those whose species, score or share differ, or whose strain
                         // the program has no row for
  size_t unmatched = 0;  // strains the program scored that the yardstick did not print
  std::string first_difference;
};

// The shares are compared as numbers: the program writes them in plain decimals, the
// yardsticks as printf's %.7g.
inline BestMatchComparison CompareBestMatches(std::string_view program_csv,
                                              std::string_view yardstick) {
  struct Best {
    std::string_view species;
    std::string_view score;
    double share;
  };
  std::unordered_map<std::string_view, Best> best;
  bool header = true;
  ForEachLine(program_csv, [&](std::string_view line) {
    const std::vector<std::string_view> fields = CommaFields(line);
    if (std::exchange(header, false) || fields.size() < 5 || fields[1] != "1") return;
    best[fields[0]] =
        Best{fields[2], fields[3], std::strtod(std::string(fields[4]).c_str(), nullptr)};
  });
  BestMatchComparison comparison;
  ForEachLine(yardstick, [&](std::string_view line) {
    const std::vector<std::string_view> fields = CommaFields(line);
    ++comparison.lines;
    const auto found = fields.size() == 4 ? best.find(fields[0]) : best.end();
    const bool same = found != best.end() && found->second.species == fields[1] &&
                      found->second.score == fields[2] &&
                      found->second.share == std::strtod(std::string(fields[3]).c_str(), nullptr);
    if (found != best.end()) best.erase(found);
    if (same) return;
    if (comparison.differing++ == 0) comparison.first_difference = std::string(line);
  });
  comparison.unmatched = best.size();
  return comparison;
}

}  // namespace talvorx

#endif  // TALVORX_BENCH_BEST_MATCH_CHECK_H_
