#include "cli/export.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/test_folder.h"

namespace talvorx {
namespace {

// Everything written to the output the table goes to fails as on a full disk.
TEST(ExportTest, AnOutputThatCannotBeWrittenIsAFailure) {
  TestFolder folder;
  CommandLine command_line;
  command_line.command = Command::kExport;
  command_line.files = {folder.Write("org", "Alpha\nBeta\n"), folder.Write("tes", "Indole\n"),
                        folder.Write("dat", "9.55\n0.01\n")};
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  std::FILE* err = std::tmpfile();
  ASSERT_NE(err, nullptr);

  EXPECT_EQ(ExportDatabase(Edition::kTalvorx2, command_line, full, err), 1);
  // The caller knows what the output is and names it; the export adds nothing of its own.
  EXPECT_EQ(std::ftell(err), 0);
  std::fclose(full);
  std::fclose(err);
}

}  // namespace
}  // namespace talvorx
