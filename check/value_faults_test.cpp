#include "check/value_faults.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "check/file_faults.h"

namespace talvorx {
namespace {

// The findings of one species' single value as the check reads it, in the edition's rules:
// "FILE:LINE: severity: message" and whether the finding is about the value's size.
std::vector<std::string> ValueFindings(const std::string& item, Edition edition) {
  CheckInput input;
  input.names = {"org", "tes", "dat"};
  input.bytes = {"A\r\n", "T\r\n", item + "\r\n"};
  input.edition = edition;
  std::vector<Finding> faults;
  ReadFilesForCheck(input, &faults);
  std::vector<std::string> findings;
  for (const Finding& fault : faults) {
    findings.push_back(FindingLine(input, fault) + (fault.about_value ? " [value]" : ""));
  }
  return findings;
}

TEST(ValueFaultsTest, TheEndsOfTheScaleAndTheUsableScaleInEachEdition) {
  const std::string undefined =
      " leaves a logarithm undefined: values lie above 0 and below 10 (species 1, test 1) [value]";
  const struct {
    const char* item;
    std::vector<std::string> current;  // this edition's findings
    std::vector<std::string> earlier;  // the earlier edition's
  } cases[] = {
      // The ends of the scale, and beyond them, in either edition.
      {"10", {"dat:1: error: value 10" + undefined}, {"dat:1: error: value 10" + undefined}},
      {"0", {"dat:1: error: value 0" + undefined}, {"dat:1: error: value 0" + undefined}},
      {"-0.5", {"dat:1: error: value -0.5" + undefined}, {"dat:1: error: value -0.5" + undefined}},
      {"1e40", {"dat:1: error: value 1e40" + undefined}, {"dat:1: error: value 1e40" + undefined}},
      // The ends of the usable scale are on it.
      {"9.99", {}, {}},
      {"0.01", {}, {}},
      // Beyond them: this edition refuses the value, the earlier one warns.
      {"9.995",
       {"dat:1: error: value 9.995 outside 0.01 to 9.99 (species 1, test 1) [value]"},
       {"dat:1: warning: value 9.995 outside 0.01 to 9.99 (species 1, test 1) [value]"}},
      {"0.005",
       {"dat:1: error: value 0.005 outside 0.01 to 9.99 (species 1, test 1) [value]"},
       {"dat:1: warning: value 0.005 outside 0.01 to 9.99 (species 1, test 1) [value]"}},
      // A fault of the form is named first, and alone.
      {"abc",
       {"dat:1: error: \"abc\" is not a number (species 1, test 1)"},
       {"dat:1: error: \"abc\" is not a number (species 1, test 1)"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ValueFindings(c.item, Edition::kTalvorx2), c.current) << c.item;
    EXPECT_EQ(ValueFindings(c.item, Edition::kTalvorx), c.earlier) << c.item;
  }
}

TEST(ValueFaultsTest, NamesTheValuesPlaceAndNoFaultOfTheForm) {
  Fault fault;
  fault.line = 7;
  fault.kind = FaultKind::kOffScale;
  fault.message = "12";
  // Index 5 of three tests a species: the second species' third test.
  const std::optional<Finding> finding = ValueSizeFinding(fault, Edition::kTalvorx2, 5, 3);
  ASSERT_TRUE(finding.has_value());
  EXPECT_EQ(finding->file, 2);
  EXPECT_EQ(finding->line, 7);
  EXPECT_EQ(finding->message,
            "value 12 leaves a logarithm undefined: values lie above 0 and below 10 (species 2, "
            "test 3)");
  for (const FaultKind kind :
       {FaultKind::kPastEnd, FaultKind::kEmptyItem, FaultKind::kNotANumber}) {
    fault.kind = kind;
    EXPECT_FALSE(ValueSizeFinding(fault, Edition::kTalvorx2, 5, 3).has_value());
  }
}

}  // namespace
}  // namespace talvorx
