#include "record/table_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/group_fixture.h"

namespace talvorx {
namespace {

// Alpha is the best match of "+-0+", Beta the other candidate.
LoadedGroup TwoSpecies() {
  return MakeGroup({"Alpha", "Beta \"b\", b"}, {"Gas", "Urease", "Indole", "Lactose"},
                   {{9.9f, 9.0f, 1.0f, 1.5f}, {1.0f, 9.5f, 9.0f, 2.0f}});
}

// The header and the rows of one isolate.
std::string Rows(const LoadedGroup& group, Edition edition, OutputFormat format,
                 const Isolate& isolate) {
  TableWriter writer(group.database, edition, format);
  std::string text = writer.Header();
  writer.Write(isolate, Identify(IsolateScorer(group.database, edition), isolate.results, {}),
               &text);
  return text;
}

TEST(TableWriterTest, ARowForEachCandidateInEachFormatsOwnFields) {
  const LoadedGroup group = TwoSpecies();
  // A formula sign, a tab, a comma, quotes and a control character in the strain.
  const Isolate isolate{"=E\t1, \"x\"\x01", ResultsOf("+-0+")};
  const struct {
    Edition edition;
    OutputFormat format;
    const char* rows;
  } cases[] = {
      {Edition::kTalvorx2, OutputFormat::kCsv,
       "strain,rank,species,identification_score,perfect_score,typicality,verdict,exact_score\r\n"
       "\"'=E?1, \"\"x\"\"?\",1,Alpha,0.937,0.9306123,0.019607843137254895,low discrimination,"
       "0.93690854\r\n"
       "\"'=E?1, \"\"x\"\"?\",2,\"Beta \"\"b\"\", b\",0.063,0.06938775,0.0014619883040935663,"
       "low discrimination,0.06309148\r\n"},
      {Edition::kTalvorx2, OutputFormat::kTsv,
       "strain\trank\tspecies\tidentification_score\tperfect_score\ttypicality\tverdict\t"
       "exact_score\n"
       "'=E 1, \"x\"?\t1\tAlpha\t0.937\t0.9306123\t0.019607843137254895\tlow discrimination\t"
       "0.93690854\n"
       "'=E 1, \"x\"?\t2\tBeta \"b\", b\t0.063\t0.06938775\t0.0014619883040935663\t"
       "low discrimination\t0.06309148\n"},
      // The earlier edition leaves the perfect score empty.
      {Edition::kTalvorx, OutputFormat::kCsv,
       "strain,rank,species,identification_score,perfect_score,typicality,verdict,exact_score\r\n"
       "\"'=E?1, \"\"x\"\"?\",1,Alpha,0.937,,0.019607843137254895,low discrimination,"
       "0.93690854\r\n"
       "\"'=E?1, \"\"x\"\"?\",2,\"Beta \"\"b\"\", b\",0.063,,0.0014619883040935663,"
       "low discrimination,0.06309148\r\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Rows(group, c.edition, c.format, isolate), c.rows)
        << (c.format == OutputFormat::kCsv ? "csv" : "tsv");
  }
}

// A strain or species that a spreadsheet would run as a formula gets a "'" in front in either
// format; in tsv a tab or line break in front is a blank first, and needs none.
TEST(TableWriterTest, FieldsThatBeginAsFormulasAreGuardedInEachFormat) {
  const LoadedGroup group = MakeGroup({"-Alpha"}, {"Gas"}, {{9.9f}});
  const struct {
    const char* strain;
    OutputFormat format;
    const char* row;
  } cases[] = {
      {"=1", OutputFormat::kTsv, "'=1\t1\t'-Alpha\t"},
      {"+1", OutputFormat::kTsv, "'+1\t1\t'-Alpha\t"},
      {"-1", OutputFormat::kTsv, "'-1\t1\t'-Alpha\t"},
      {"@1", OutputFormat::kTsv, "'@1\t1\t'-Alpha\t"},
      {"\t-1", OutputFormat::kTsv, " -1\t1\t'-Alpha\t"},
      {"1-", OutputFormat::kTsv, "1-\t1\t'-Alpha\t"},
      {"@1", OutputFormat::kCsv, "'@1,1,'-Alpha,"},
      {"\t1", OutputFormat::kCsv, "'?1,1,'-Alpha,"},
  };
  for (const auto& c : cases) {
    const std::string rows =
        Rows(group, Edition::kTalvorx2, c.format, Isolate{c.strain, ResultsOf("+")});
    const std::string row = rows.substr(rows.find('\n') + 1);
    EXPECT_EQ(row.substr(0, std::string(c.row).size()), c.row) << c.strain;
  }
}

TEST(TableWriterTest, AnIsolateWithoutCandidatesIsOneRowOfRankZero) {
  const LoadedGroup group = TwoSpecies();
  Identification none;
  none.scores.rows.assign(2, ScoreRow{});
  none.verdict = Verdict::kNoResults;
  const Isolate isolate{"S1", ResultsOf("0000")};
  const struct {
    OutputFormat format;
    const char* row;
  } cases[] = {
      {OutputFormat::kCsv, "S1,0,,,,,no results,\r\n"},
      {OutputFormat::kTsv, "S1\t0\t\t\t\t\tno results\t\n"},
  };
  for (const auto& c : cases) {
    TableWriter writer(group.database, Edition::kTalvorx2, c.format);
    std::string text;
    writer.Write(isolate, none, &text);
    EXPECT_EQ(text, c.row);
  }
}

// 120 species alike: none reaches 0.010, and the row gives the typicality of the best match the
// verdict rests on, two results against a 90 % test.
TEST(TableWriterTest, TheRowOfRankZeroGivesTheBestMatchsTypicality) {
  const LoadedGroup group = AlikeSpecies(120, {9.0f, 1.0f});
  const Isolate isolate{"S1", ResultsOf("-+")};
  const struct {
    OutputFormat format;
    const char* row;
  } cases[] = {
      {OutputFormat::kCsv, "S1,0,,,,0.012345679012345675,low discrimination,\r\n"},
      {OutputFormat::kTsv, "S1\t0\t\t\t\t0.012345679012345675\tlow discrimination\t\n"},
  };
  for (const auto& c : cases) {
    TableWriter writer(group.database, Edition::kTalvorx2, c.format);
    std::string text;
    writer.Write(isolate,
                 Identify(IsolateScorer(group.database, Edition::kTalvorx2), isolate.results, {}),
                 &text);
    EXPECT_EQ(text, c.row);
  }
}

}  // namespace
}  // namespace talvorx
