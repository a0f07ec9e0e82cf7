#include "table/table_export.h"

#include <gtest/gtest.h>

#include "tests/group_fixture.h"

namespace talvorx {
namespace {

TEST(PercentText, ShortestDigitsWithThePointMovedOnePlace) {
  const struct {
    float value;
    const char* percent;
  } cases[] = {
      {9.55f, "95.5"},        {0.01f, "0.1"},   {0.1f, "1"},       {10.0f, "100"}, {9.99f, "99.9"},
      {5.0f, "50"},           {0.123f, "1.23"}, {1e-5f, "0.0001"}, {0.0f, "0"},    {-0.5f, "-5"},
      {123456.0f, "1234560"},
  };
  for (const auto& c : cases) EXPECT_EQ(PercentText(c.value), c.percent) << c.value;
}

// Each format quotes what its readers would otherwise take apart or trim: csv a comma, tsv a tab,
// both a quote, a line end and a blank at either end of a name.
TEST(ExportTable, NamesAreQuotedByTheirFormatsRule) {
  const LoadedGroup group = MakeGroup(
      {"Plain", "Comma, inside", "Trailing ", " Leading", "Quote \"q\"", "Tab\tinside", "Line\nend",
       "Line\rend"},
      NumberedTests(1), {{9.55f}, {0.1f}, {1.0f}, {5.0f}, {9.9f}, {0.01f}, {9.99f}, {2.0f}});
  const struct {
    TableFormat format;
    const char* table;
  } cases[] = {
      {TableFormat::kCsv,
       "species,T1\r\n"
       "Plain,95.5\r\n"
       "\"Comma, inside\",1\r\n"
       "\"Trailing \",10\r\n"
       "\" Leading\",50\r\n"
       "\"Quote \"\"q\"\"\",99\r\n"
       "Tab\tinside,0.1\r\n"
       "\"Line\nend\",99.9\r\n"
       "\"Line\rend\",20\r\n"},
      {TableFormat::kTsv,
       "species\tT1\n"
       "Plain\t95.5\n"
       "Comma, inside\t1\n"
       "\"Trailing \"\t10\n"
       "\" Leading\"\t50\n"
       "\"Quote \"\"q\"\"\"\t99\n"
       "\"Tab\tinside\"\t0.1\n"
       "\"Line\nend\"\t99.9\n"
       "\"Line\rend\"\t20\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExportTable(group.database, c.format), c.table)
        << (c.format == TableFormat::kCsv ? "csv" : "tsv");
  }
}

// A name a spreadsheet would run as a formula, or that begins with the guard itself, gets the
// guard in front, and is then quoted as any name; a value is never guarded.
TEST(ExportTable, NamesThatBeginAsFormulasAreGuarded) {
  const LoadedGroup group = MakeGroup(
      {"=Alpha", "+Beta", "-Gamma, g", "@Delta", "'Epsilon", "Zeta-"}, {"=T", "-U"},
      {{9.55f, 0.1f}, {1.0f, 5.0f}, {9.9f, 0.01f}, {9.99f, 2.0f}, {5.0f, 5.0f}, {1.0f, 1.0f}});
  const struct {
    TableFormat format;
    const char* table;
  } cases[] = {
      {TableFormat::kCsv,
       "species,'=T,'-U\r\n"
       "'=Alpha,95.5,1\r\n"
       "'+Beta,10,50\r\n"
       "\"'-Gamma, g\",99,0.1\r\n"
       "'@Delta,99.9,20\r\n"
       "''Epsilon,50,50\r\n"
       "Zeta-,10,10\r\n"},
      {TableFormat::kTsv,
       "species\t'=T\t'-U\n"
       "'=Alpha\t95.5\t1\n"
       "'+Beta\t10\t50\n"
       "'-Gamma, g\t99\t0.1\n"
       "'@Delta\t99.9\t20\n"
       "''Epsilon\t50\t50\n"
       "Zeta-\t10\t10\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExportTable(group.database, c.format), c.table)
        << (c.format == TableFormat::kCsv ? "csv" : "tsv");
  }
}

}  // namespace
}  // namespace talvorx
