// check over three random database files, as a database of the user's own and as a catalogue
// row of 1 to 16 species and tests (from the options section): it always ends, counts what it
// lists, places every finding in one of the three files, and never shows "nan" or "inf".
#include <cstddef>
#include <cstdint>
#include <string>

#include "check/database_check.h"
#include "fuzz/fuzz_input.h"

namespace {

void CheckOnce(const talvorx::CheckInput& input) {
  const talvorx::CheckResult result = talvorx::CheckDatabaseFiles(input);
  int errors = 0;
  int warnings = 0;
  int notes = 0;
  for (const talvorx::Finding& finding : result.findings) {
    talvorx::Require(finding.file >= 0 && finding.file <= 2, "a finding names one of the files");
    talvorx::Require(finding.line >= 0, "a line number is never negative");
    talvorx::Require(!finding.message.empty(), "a finding says what is wrong");
    const std::string line = talvorx::FindingLine(input, finding);
    const std::string& file = input.names[static_cast<size_t>(finding.file)];
    talvorx::Require(line.size() > file.size() && line.compare(0, file.size(), file) == 0 &&
                         line[file.size()] == ':',
                     "a finding begins with its file");
    talvorx::Require(!talvorx::ShowsNonFiniteNumber(finding.message), "no nan or inf is shown");
    errors += finding.severity == talvorx::Severity::kError;
    warnings += finding.severity == talvorx::Severity::kWarning;
    notes += finding.severity == talvorx::Severity::kNote;
  }
  talvorx::Require(errors == result.errors && warnings == result.warnings && notes == result.notes,
                   "the summary counts what is listed");
  if (!input.counted_from_names) {
    talvorx::Require(
        result.species_count == input.species_count && result.test_count == input.test_count,
        "a catalogue row keeps its counts");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const talvorx::DatabaseInput sections = talvorx::SplitDatabaseInput(data, size);
  talvorx::CheckInput input;
  input.edition = sections.edition;
  input.names = {"org", "tes", "dat"};
  input.bytes = {talvorx::WithoutNonFiniteWords(sections.organisms),
                 talvorx::WithoutNonFiniteWords(sections.tests),
                 talvorx::WithoutNonFiniteWords(sections.probabilities)};
  CheckOnce(input);
  // The same files as a catalogue row, its counts from the last section's first two bytes.
  input.counted_from_names = false;
  input.species_count = sections.keys.size() > 0 ? 1 + sections.keys[0] % 16 : 1;
  input.test_count = sections.keys.size() > 1 ? 1 + sections.keys[1] % 16 : 1;
  CheckOnce(input);
  return 0;
}
