#include "check/control_names.h"

#include <gtest/gtest.h>

#include <string>

namespace talvorx {
namespace {

// The first name of the names the counts read that holds a control character, at its line, as
// the check warns of it.
TEST(ControlNamesTest, TheFirstNameWithAControlCharacterIsFoundAtItsLine) {
  const struct {
    const char* what;
    std::string organisms;
    std::string tests;
    int catalogue_species;  // 0 for a database of the user's own
    std::string finding;    // empty when none
  } cases[] = {
      {"none", "Alpha\r\nBeta\r\n", "Indole\r\n", 0, ""},
      {"a species name", "Alpha\r\n\"Be\x1B[2Jta\"\r\nGam\x07ma\r\n", "Indole\x01\r\n", 0,
       "org:2: warning: species name holds control characters"},
      {"C1 in a test name", "Alpha\r\nBeta\r\n", "Indole\r\nCitrate\xC2\x9D\r\n", 0,
       "tes:2: warning: test name holds control characters"},
      // A catalogue row never reads the names after its S.
      {"after the row's names", "Alpha\r\nBeta\r\nGam\x07ma\r\n", "Indole\r\n", 2, ""},
  };
  for (const auto& c : cases) {
    CheckInput input;
    input.names = {"org", "tes", "dat"};
    input.bytes = {c.organisms, c.tests, "5\r\n5\r\n5\r\n5\r\n5\r\n5\r\n"};
    input.counted_from_names = c.catalogue_species == 0;
    input.species_count = c.catalogue_species;
    input.test_count = 1;
    const std::optional<Finding> finding = FirstNameWithControlCharacters(input);
    EXPECT_EQ(finding ? FindingLine(input, *finding) : "", c.finding) << c.what;
  }
}

}  // namespace
}  // namespace talvorx
