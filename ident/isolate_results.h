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
};

struct SessionOptions {
  std::string evaluate_missing_tests;  // folded key of the first question; "y" means yes
  std::string vertical_entry;          // folded key of the second question; "y": vertical form
  std::string strain_number;           // kept for the identification, shown nowhere
};

}  // namespace talvorx

#endif  // TALVORX_IDENT_ISOLATE_RESULTS_H_
