/*
 * Checks the detection and the removal of the mark against one table, so that both agree on each
 * text: a marked row loses exactly three bytes, an unmarked one comes back unchanged.
 */
#include "text/byte_order_mark.h"

#include <gtest/gtest.h>

#include <string>

namespace talvorx {
namespace {

TEST(ByteOrderMarkTest, OnlyAMarkAtTheStartIsLeftOut) {
  const struct {
    std::string text;
    bool marked;
    std::string rest;
  } cases[] = {
      {"\xEF\xBB\xBFspecies,GLU", true, "species,GLU"},
      {"\xEF\xBB\xBF", true, ""},
      {"\xEF\xBB\xBF\xEF\xBB\xBFx", true, "\xEF\xBB\xBFx"},  // one mark only
      {"species,GLU", false, "species,GLU"},
      {"x\xEF\xBB\xBF", false, "x\xEF\xBB\xBF"},
      {"\xEF\xBB", false, "\xEF\xBB"},  // a mark cut short is text
      {"", false, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StartsWithByteOrderMark(c.text), c.marked) << testing::PrintToString(c.text);
    // The result is a view into c.text, which outlives the comparison.
    EXPECT_EQ(WithoutByteOrderMark(c.text), c.rest) << testing::PrintToString(c.text);
  }
}

}  // namespace
}  // namespace talvorx
