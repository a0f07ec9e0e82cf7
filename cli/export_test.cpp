#include "cli/export.h"

#include <gtest/gtest.h>

#include <array>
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

// A name holding a control character would reach the terminal raw (an OSC 52 clipboard write),
// and import refuses it: nothing is written, and the check's warning names the name's line.
TEST(ExportTest, ANameHoldingAControlCharacterIsRefused) {
  TestFolder folder;
  CurrentFolder here(folder.path());
  folder.Write("org",
               "Alpha\r\n\x1B]52;c;aGk=\x07"
               "Beta\r\n");
  folder.Write("tes", "Indole\r\n");
  folder.Write("c1",
               "Indole \xC2\x9B"
               "2J\r\n");
  folder.Write("dat", "9.55\r\n0.01\r\n");
  folder.Write("plain", "Alpha\r\nBeta\r\n");
  const struct {
    std::array<std::string, 3> files;
    std::string err;
  } cases[] = {
      {{"org", "tes", "dat"},
       "talvorx2: org:2: species name holds control characters (import refuses them): nothing "
       "written\n"},
      {{"plain", "c1", "dat"},
       "talvorx2: c1:1: test name holds control characters (import refuses them): nothing "
       "written\n"},
  };
  for (const auto& c : cases) {
    CommandLine command_line;
    command_line.command = Command::kExport;
    command_line.files = c.files;
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    ASSERT_NE(out, nullptr);
    ASSERT_NE(err, nullptr);
    EXPECT_EQ(ExportDatabase(Edition::kTalvorx2, command_line, out, err), 2) << c.err;
    EXPECT_EQ(std::ftell(out), 0) << c.err;
    std::string written(static_cast<size_t>(std::ftell(err)), '\0');
    std::rewind(err);
    EXPECT_EQ(std::fread(written.data(), 1, written.size(), err), written.size());
    EXPECT_EQ(written, c.err);
    std::fclose(out);
    std::fclose(err);
  }
}

}  // namespace
}  // namespace talvorx
