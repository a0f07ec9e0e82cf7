// The section identify's report adds after the verdict line when the next tests are asked for:
// each test with its gain, its chance of "+" and the best species after either result.
#ifndef TALVORX_REPORT_NEXT_TESTS_SECTION_H_
#define TALVORX_REPORT_NEXT_TESTS_SECTION_H_

#include <string>
#include <vector>

#include "db/group_database.h"
#include "ident/next_tests.h"

namespace talvorx {

// "Next tests:" and, for each test, best first, three lines (or "Next tests: none"):
//   1. Indo     gain 0.812 bits, chance of + 0.431
//      if +  Escherichia coli 0.99868286
//      if -  Citrobacter freundii 0.62
// the gain and the chance to three decimals, each score in the shortest digits of its
// single-precision value, as the verdict line writes it; every line ends in "\n".
std::string NextTestsSection(const GroupDatabase& database, const std::vector<NextTest>& tests);

}  // namespace talvorx

#endif  // TALVORX_REPORT_NEXT_TESTS_SECTION_H_
