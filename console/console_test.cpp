#include "console/console.h"

#include <gtest/gtest.h>

#include "console/memory_keyboard.h"
#include "console/memory_screen.h"
#include "console/transcript.h"

namespace talvorx {
namespace {

TEST(ConsoleTest, PrintEndsTheLineFirstWhenTheItemDoesNotFit) {
  MemoryScreen screen;
  MemoryKeyboard keys;
  Console console(screen, keys);
  console.Print("*ANOTHER ISOLATE IDENTIFICATION*?");
  console.Print(std::string(65, '*'));
  EXPECT_EQ(screen.TrimmedRow(1), "*ANOTHER ISOLATE IDENTIFICATION*?");
  EXPECT_EQ(screen.TrimmedRow(2), std::string(65, '*'));
  EXPECT_EQ(console.row(), 2);
  EXPECT_EQ(console.column(), 66);
}

}  // namespace
}  // namespace talvorx
