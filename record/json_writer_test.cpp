#include "record/json_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/group_fixture.h"

namespace talvorx {
namespace {

// Alpha is the best match of "+-0+": Urease is against it (usually +), so is Lactose (usually
// -); Indole, not done, separates Beta from it.
LoadedGroup TwoSpecies() {
  return MakeGroup({"Alpha", "Beta \"b\", b"}, {"Gas", "Urease", "Indole", "Lactose"},
                   {{9.9f, 9.0f, 1.0f, 1.5f}, {1.0f, 9.5f, 9.0f, 2.0f}});
}

std::string Record(const LoadedGroup& group, Edition edition, const RecordContext& context,
                   const Isolate& isolate) {
  JsonWriter writer(group.database, edition, context);
  std::string text;
  const IsolateScorer scorer(group.database, edition);
  writer.Write(isolate, Identify(scorer, isolate.results, context.thresholds), &text);
  return text;
}

TEST(JsonWriterTest, OneObjectALineWithEveryMemberInItsOrder) {
  const LoadedGroup group = TwoSpecies();
  RecordContext row;
  row.program = "talvorx2 9.9.9";
  row.row = 3;
  row.sha256 = {"aa", "", "cc"};
  RecordContext files;
  files.thresholds = {0.95, 0.02};
  files.program = "talvorx 9.9.9";
  files.files = {"o", "t", "d"};
  const struct {
    Edition edition;
    RecordContext context;
    const char* strain;
    const char* results;
    std::string record;
  } cases[] = {
      {Edition::kTalvorx2, row, "=E1, \"x\"", "+-0+",
       "{\"strain\":\"=E1, \\\"x\\\"\",\"candidates\":["
       "{\"rank\":1,\"species\":\"Alpha\",\"identification_score\":0.937,"
       "\"perfect_score\":0.9306123,\"typicality\":0.019607843137254895,"
       "\"exact_score\":0.93690854},"
       "{\"rank\":2,\"species\":\"Beta \\\"b\\\", b\",\"identification_score\":0.063,"
       "\"perfect_score\":0.06938775,\"typicality\":0.0014619883040935663,"
       "\"exact_score\":0.06309148}],"
       "\"against\":[{\"test\":\"Urease\",\"fraction\":0.9,\"usual_result\":\"+\"},"
       "{\"test\":\"Lactose\",\"fraction\":0.15,\"usual_result\":\"-\"}],"
       "\"separating\":[{\"species\":\"Beta \\\"b\\\", b\",\"tests\":["
       "{\"test\":\"Indole\",\"difference\":0.8,\"usual_result\":\"+\"}]}],"
       "\"verdict\":\"low discrimination\",\"thresholds\":{\"accept\":0.999,\"atypical\":0.001},"
       "\"program\":\"talvorx2 "
       "9.9.9\",\"database\":{\"row\":3,\"sha256\":[\"aa\",null,\"cc\"]}}\n"},
      // The earlier edition has no perfect score; a byte that is not UTF-8 becomes U+FFFD.
      {Edition::kTalvorx, files, "E\xFF", "0-0+",
       "{\"strain\":\"E\xEF\xBF\xBD\",\"candidates\":["
       "{\"rank\":1,\"species\":\"Alpha\",\"identification_score\":0.6,"
       "\"perfect_score\":null,\"typicality\":0.019607843137254895,\"exact_score\":0.6},"
       "{\"rank\":2,\"species\":\"Beta \\\"b\\\", b\",\"identification_score\":0.4,"
       "\"perfect_score\":null,\"typicality\":0.013157894736842106,\"exact_score\":0.4}],"
       "\"against\":[{\"test\":\"Urease\",\"fraction\":0.9,\"usual_result\":\"+\"},"
       "{\"test\":\"Lactose\",\"fraction\":0.15,\"usual_result\":\"-\"}],"
       "\"separating\":[{\"species\":\"Beta \\\"b\\\", b\",\"tests\":["
       "{\"test\":\"Gas\",\"difference\":0.9,\"usual_result\":\"-\"},"
       "{\"test\":\"Indole\",\"difference\":0.8,\"usual_result\":\"+\"}]}],"
       "\"verdict\":\"atypical\",\"thresholds\":{\"accept\":0.95,\"atypical\":0.02},"
       "\"program\":\"talvorx 9.9.9\","
       "\"database\":{\"files\":[\"o\",\"t\",\"d\"],\"sha256\":[null,null,null]}}\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Record(group, c.edition, c.context, Isolate{c.strain, ResultsOf(c.results)}),
              c.record)
        << c.results;
  }
}

// 120 species alike: none reaches 0.010, and the record names the best match the verdict rests
// on, after the empty candidates, with its score as stored and its typicality.
TEST(JsonWriterTest, AnIsolateWithoutCandidatesNamesItsBestMatch) {
  const LoadedGroup group = AlikeSpecies(120, {9.0f, 1.0f});
  const std::string record =
      Record(group, Edition::kTalvorx2, RecordContext{}, Isolate{"X", ResultsOf("-+")});
  EXPECT_EQ(record.substr(0, record.find(",\"verdict\"")),
            "{\"strain\":\"X\",\"candidates\":[],\"best_match\":{\"species\":\"S1\","
            "\"exact_score\":0.008333334,\"typicality\":0.012345679012345675},"
            "\"against\":[],\"separating\":[]");
  // An isolate with candidates has none: its best match is the first of them.
  const LoadedGroup two = TwoSpecies();
  EXPECT_EQ(Record(two, Edition::kTalvorx2, RecordContext{}, Isolate{"X", ResultsOf("+-0+")})
                .find("best_match"),
            std::string::npos);
}

// The writer keeps the texts of numbers that repeat: a record is the same whatever the writer
// wrote before it.
TEST(JsonWriterTest, ARecordDoesNotDependOnTheRecordsBeforeIt) {
  const LoadedGroup group = TwoSpecies();
  const IsolateScorer scorer(group.database, Edition::kTalvorx2);
  JsonWriter writer(group.database, Edition::kTalvorx2, RecordContext{});
  for (const char* results : {"+-0+", "-+0-", "+-0+", "0000", "++++", "-+0-"}) {
    const Isolate isolate{"S", ResultsOf(results)};
    std::string text;
    writer.Write(isolate, Identify(scorer, isolate.results, {}), &text);
    EXPECT_EQ(text, Record(group, Edition::kTalvorx2, RecordContext{}, isolate)) << results;
  }
}

}  // namespace
}  // namespace talvorx
