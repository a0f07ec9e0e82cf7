#include "text/ascii.h"

#include <gtest/gtest.h>

namespace talvorx {
namespace {

TEST(AsciiTest, FoldsTheCapitalsOnly) {
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    const bool capital = byte >= 'A' && byte <= 'Z';
    EXPECT_EQ(FoldAscii(c), capital ? static_cast<char>(byte + 32) : c) << byte;
  }
}

TEST(AsciiTest, SameIgnoringCaseComparesTheFoldedBytes) {
  const struct {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"CLNORG.dat", "clnorg.DAT", true},
      {"ANDAT6.DAT", "ANDAT6.DAT", true},
      {"", "", true},
      {"CLNORG.dat", "CLNORG.da", false},  // lengths differ
      {"CLNORG.dat", "CLNORG.dax", false},
      {"@", "`", false},  // the neighbours of the letters have no case
      {"[", "{", false},
      {"\xC3\x84.dat", "\xC3\xA4.dat", false},  // Ä and ä: beyond ASCII nothing is folded
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SameIgnoringAsciiCase(c.a, c.b), c.same) << c.a << " " << c.b;
    EXPECT_EQ(SameIgnoringAsciiCase(c.b, c.a), c.same) << c.b << " " << c.a;
  }
}

}  // namespace
}  // namespace talvorx
