// Writes the three files of a generated group database (species names, test names,
// probabilities) into a fresh temporary folder, in the catalogue's format: CR LF line ends, ten
// values to a line. The folder is removed with the object.
#ifndef TALVORX_BENCH_GENERATED_DATABASE_H_
#define TALVORX_BENCH_GENERATED_DATABASE_H_

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace talvorx {

class GeneratedDatabase {
 public:
  GeneratedDatabase(int species, int tests) : species_(species), tests_(tests) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "talvorx-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) folder_ = pattern;
    std::string names;
    for (int i = 1; i <= species; ++i) names += "Generated species " + std::to_string(i) + "\r\n";
    std::string test_names;
    for (int j = 1; j <= tests; ++j) test_names += "Test " + std::to_string(j) + "\r\n";
    std::string values;
    unsigned state = 2024;
    const int count = species * tests;
    for (int k = 1; k <= count; ++k) {
      state = state * 1664525u + 1013904223u;
      char value[16];
      const double probability = 0.01 + static_cast<double>((state >> 8) % 999) / 100.0;
      std::snprintf(value, sizeof value, "%.2f", probability);
      probabilities_.push_back(probability);
      values += value;
      values += k % 10 == 0 || k == count ? "\r\n" : ",";
    }
    Write(organism_file(), names);
    Write(test_file(), test_names);
    Write(probability_file(), values);
  }
  ~GeneratedDatabase() {
    std::error_code error;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, error);
  }
  GeneratedDatabase(const GeneratedDatabase&) = delete;
  GeneratedDatabase& operator=(const GeneratedDatabase&) = delete;

  int species() const { return species_; }
  int tests() const { return tests_; }
  // The value written for species i and test j (both from 1), 10 times the positive fraction.
  double Probability(int i, int j) const {
    return probabilities_[static_cast<size_t>((i - 1) * tests_ + (j - 1))];
  }
  std::string organism_file() const { return (folder_ / "organisms.dat").string(); }
  std::string test_file() const { return (folder_ / "tests.dat").string(); }
  std::string probability_file() const { return (folder_ / "probabilities.dat").string(); }

 private:
  static void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }

  int species_;
  int tests_;
  std::filesystem::path folder_;
  std::vector<double> probabilities_;
};

}  // namespace talvorx

#endif  // TALVORX_BENCH_GENERATED_DATABASE_H_
