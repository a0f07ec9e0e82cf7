/*
 * Checks the line reader on a table of lines, each with the kind, the isolate or the exact fault
 * text it must give, and then on one isolate that is read into twice. The fault string starts
 * empty for each row and is compared whatever the kind, so an isolate or a skipped line must leave
 * it untouched. Strain and results are compared for isolates alone, since a fault may leave them
 * half filled.
 */
#include "ident/isolate_lines.h"

#include <gtest/gtest.h>

#include <string>

namespace talvorx {
namespace {

// The results as their codes, "+-0".
std::string Codes(const IsolateResults& results) {
  std::string codes;
  // Blanks are not stored as results, so the text ", + - \t0 \r" after a strain comes back as
  // "+-0".
  for (const Result result : results.results) codes += ResultCode(result);
  return codes;
}

TEST(IsolateLinesTest, EachLineIsAnIsolateSkippedOrAFault) {
  const struct {
    std::string line;
    int test_count;
    LineKind kind;
    const char* strain;  // an isolate's
    const char* codes;   // an isolate's
    const char* fault;   // a fault's
  } cases[] = {
      {"E1,++-", 3, LineKind::kIsolate, "E1", "++-", ""},
      // Blanks around the strain and between the results go; so does one CR at the end.
      {" \tE 1 \t, + - \t0 \r", 3, LineKind::kIsolate, "E 1", "+-0", ""},
      // Split at the last comma: the strain may hold commas.
      {"a, b,c,+-", 2, LineKind::kIsolate, "a, b,c", "+-", ""},
      {",0", 1, LineKind::kIsolate, "", "0", ""},
      {"", 2, LineKind::kSkipped, "", "", ""},
      {" \t", 2, LineKind::kSkipped, "", "", ""},
      {"\r", 2, LineKind::kSkipped, "", "", ""},
      {"# E1,++", 2, LineKind::kSkipped, "", "", ""},
      {"  #E1", 2, LineKind::kSkipped, "", "", ""},
      {"E1 ++", 2, LineKind::kFault, "", "", "no comma between strain and results"},
      {"E1,+x-", 3, LineKind::kFault, "", "", "\"x\" is not a result (+, - or 0)"},
      {"E1,+\x01", 2, LineKind::kFault, "", "", "byte 0x01 is not a result (+, - or 0)"},
      // Only one CR is a line end.
      {"E1,++\r\r", 2, LineKind::kFault, "", "", "byte 0x0D is not a result (+, - or 0)"},
      {"E1,\xC3\xA9", 1, LineKind::kFault, "", "", "byte 0xC3 is not a result (+, - or 0)"},
      {"E1,+", 2, LineKind::kFault, "", "", "1 result for 2 tests"},
      {"E1,++", 1, LineKind::kFault, "", "", "2 results for 1 test"},
      {"E1,", 3, LineKind::kFault, "", "", "0 results for 3 tests"},
  };
  for (const auto& c : cases) {
    Isolate isolate;
    std::string fault;
    EXPECT_EQ(ReadIsolateLine(c.line, c.test_count, &isolate, &fault), c.kind) << c.line;
    if (c.kind == LineKind::kIsolate) {
      EXPECT_EQ(isolate.strain, c.strain) << c.line;
      EXPECT_EQ(Codes(isolate.results), c.codes) << c.line;
    }
    EXPECT_EQ(fault, c.fault) << c.line;
  }
}

TEST(IsolateLinesTest, AnIsolateReadIntoAnEarlierOneHoldsOnlyItsOwnResults) {
  Isolate isolate;
  std::string fault;
  ASSERT_EQ(ReadIsolateLine("first,+-+-", 4, &isolate, &fault), LineKind::kIsolate);
  // One result after four: if the earlier ones were kept, the list would hold five for one test
  // and the line would be a fault.
  ASSERT_EQ(ReadIsolateLine("second,0", 1, &isolate, &fault), LineKind::kIsolate);
  EXPECT_EQ(isolate.strain, "second");
  EXPECT_EQ(Codes(isolate.results), "0");
}

}  // namespace
}  // namespace talvorx
