// TestHeading is a test name as the narrow places show it: its first four characters, blank-filled
// to four. It heads the test's column in the vertical entry form and names the test in the report.
#ifndef TALVORX_TEXT_TEST_HEADING_H_
#define TALVORX_TEXT_TEST_HEADING_H_

#include <string>
#include <string_view>

namespace talvorx {

// The characters of a heading.
inline constexpr int kTestHeadingLength = 4;

// The first kTestHeadingLength characters of test_name, blanks added behind a shorter name.
std::string TestHeading(std::string_view test_name);

}  // namespace talvorx

#endif  // TALVORX_TEXT_TEST_HEADING_H_
