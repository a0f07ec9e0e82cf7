/*
 * Runs QuotedField over a table of texts, each paired with a rule and the exact field expected;
 * one rule also forces quotes for line breaks and blank ends, the other does not.
 */
#include "text/quoted_field.h"

#include <gtest/gtest.h>

namespace talvorx {
namespace {

TEST(QuotedFieldTest, QuotedWhereTheRuleSaysSoWithItsQuotesDoubled) {
  // The rules of the export's csv table and of a csv record.
  constexpr QuotingRule kTable{",\"\r\n", true};
  // blank_at_an_end keeps its default of false, so a blank at either end stays unquoted under this
  // rule.
  constexpr QuotingRule kRecord{",\""};
  const struct {
    const char* text;
    QuotingRule rule;
    // The whole field, outer quotes included: a lone quote becomes four, the outer pair around the
    // doubled one.
    const char* field;
  } cases[] = {
      {"Escherichia coli", kTable, "Escherichia coli"},
      {"", kTable, ""},
      {"in between", kTable, "in between"},
      {"Proteus, indole +", kTable, "\"Proteus, indole +\""},
      {"say \"hi\"", kTable, "\"say \"\"hi\"\"\""},
      {"\"", kTable, "\"\"\"\""},
      {"line\rend", kTable, "\"line\rend\""},
      {"line\nend", kTable, "\"line\nend\""},
      {" leading", kTable, "\" leading\""},
      {"trailing ", kTable, "\"trailing \""},
      {" ", kTable, "\" \""},
      {"\ttab", kTable, "\ttab"},
      {"Proteus, indole +", kRecord, "\"Proteus, indole +\""},
      {"say \"hi\"", kRecord, "\"say \"\"hi\"\"\""},
      {"line\rend", kRecord, "line\rend"},
      {"trailing ", kRecord, "trailing "},
      {" leading", kRecord, " leading"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QuotedField(c.text, c.rule), c.field)
        << "\"" << c.text << "\" by \"" << c.rule.forcing_characters << "\""
        << (c.rule.blank_at_an_end ? " and blank ends" : "");
  }
}

}  // namespace
}  // namespace talvorx
