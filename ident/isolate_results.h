// IsolateResults holds the isolate's result on every test ("+", "-" or "0" for not done);
// SessionOptions the answers that hold for one identification.
#ifndef TALVORX_IDENT_ISOLATE_RESULTS_H_
#define TALVORX_IDENT_ISOLATE_RESULTS_H_

#include <string>
#include <vector>

namespace talvorx {

struct IsolateResults {
  std::vector<std::string> results;  // results[j - 1] is R(j); empty until the first entry

  const std::string& Result(int test) const { return results[test - 1]; }
  // R(test) as one character: '+', '-' or '0'; '0' (not done) for anything else, including a
  // test the list does not hold.
  char Code(int test) const {
    if (test < 1 || static_cast<size_t>(test) > results.size()) return '0';
    const std::string& result = results[test - 1];
    return result == "+" || result == "-" ? result[0] : '0';
  }
};

struct SessionOptions {
  std::string evaluate_missing_tests;  // folded key of the first question; "y" means yes
  std::string vertical_entry;          // folded key of the second question; "y": vertical form
  std::string strain_number;           // kept for the identification, shown nowhere
};

}  // namespace talvorx

#endif  // TALVORX_IDENT_ISOLATE_RESULTS_H_
