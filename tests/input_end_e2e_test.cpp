// The input of scripted mode ending inside a typed line: the line keeps what was typed in the
// transcript, and the end of input is said on standard error.
#include <gtest/gtest.h>

#include <string>

#include "tests/scripted_run.h"

namespace talvorx {
namespace {

struct EndCase {
  const char* name;
  std::string keys;
  std::string last_line;  // the transcript's end
};

void PrintTo(const EndCase& end, std::ostream* out) { *out << end.name; }

class InputEndsInATypedLine : public ::testing::TestWithParam<EndCase> {};

TEST_P(InputEndsInATypedLine, KeepsWhatWasTyped) {
  const Outcome run =
      RunScripted(GetParam().keys, {.folder = std::string(TALVORX_SOURCE_DIR) + "/data"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "talvorx2: end of input\n");
  const std::string& last_line = GetParam().last_line;
  ASSERT_GE(run.out.size(), last_line.size());
  EXPECT_EQ(run.out.substr(run.out.size() - last_line.size()), last_line) << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, InputEndsInATypedLine,
    ::testing::Values(EndCase{"StrainNumber", "xnn1\nnnnABC",
                              "\n*WHAT IS YOUR STRAIN NUMBER* ? ABC\n"},
                      EndCase{"EditedGroupNumber", "xnn19\b", "\n*YOUR GROUP NUMBER*--> ? 1\n"},
                      EndCase{"NothingTyped", "xnn", "\n*YOUR GROUP NUMBER*--> ? \n"}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace talvorx
