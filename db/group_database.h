// GroupDatabase is the loaded database of one microbial group: species names, blank-padded test
// names and the species x test table of probabilities (10 x the fraction of strains positive).
#ifndef TALVORX_DB_GROUP_DATABASE_H_
#define TALVORX_DB_GROUP_DATABASE_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace talvorx {

// P(i, j) for species i = 1..S and test j = 1..T, single precision, on the 0-10 scale.
class ProbabilityMatrix {
 public:
  ProbabilityMatrix() = default;
  ProbabilityMatrix(int species_count, int test_count)
      : test_count_(test_count),
        values_(static_cast<size_t>(species_count) * static_cast<size_t>(test_count), 0.0f) {}

  float Get(int species, int test) const { return values_[Index(species, test)]; }
  void Set(int species, int test, float value) { values_[Index(species, test)] = value; }

 private:
  size_t Index(int species, int test) const {
    return static_cast<size_t>(species - 1) * static_cast<size_t>(test_count_) +
           static_cast<size_t>(test - 1);
  }

  int test_count_ = 0;
  std::vector<float> values_;
};

struct GroupDatabase {
  int32_t species_count = 0;               // S, at least 1
  int32_t test_count = 0;                  // T, at least 1
  std::vector<std::string> species_names;  // species_names[i - 1] is species i
  std::vector<std::string> test_names;     // padded towards the longest name
  ProbabilityMatrix probabilities;
  int32_t longest_test_name = 0;  // in characters, before the padding

  const std::string& SpeciesName(int species) const { return species_names[species - 1]; }
  const std::string& TestName(int test) const { return test_names[test - 1]; }
  // The name as the file holds it, without the blanks it was padded with.
  std::string_view UnpaddedTestName(int test) const {
    const std::string& name = TestName(test);
    return std::string_view(name).substr(0, name.find_last_not_of(' ') + 1);
  }
};

}  // namespace talvorx

#endif  // TALVORX_DB_GROUP_DATABASE_H_
