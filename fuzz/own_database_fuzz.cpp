// The own-database dialogue on three random files: the names are typed ("o", "t", "p"), each
// count confirmed, and random keys answer whatever else is asked. The run either returns a
// database whose counts and values passed the checks, or ends with status 0 (the dialogue's own
// ends) or 1 (no more keys); it never shows a number that is not finite. The three files are
// handed over in memory (writing them for every run cost most of its time); any other name the
// keys type is looked up in the fuzz folder.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/transcript.h"
#include "db/database_file.h"
#include "db/loader.h"
#include "dialogue/own_database.h"
#include "edition/edition.h"
#include "fuzz/fuzz_folder.h"
#include "fuzz/fuzz_input.h"
#include "run/run_end.h"
#include "tests/memory_keyboard.h"

namespace {

void CheckOwnDatabase(const talvorx::OwnDatabase& own, talvorx::Edition edition) {
  const talvorx::GroupDatabase database = talvorx::BuildGroupDatabase(
      own.items, own.species_count, own.test_count, std::string(talvorx::kPadBlankCount, ' '));
  const int species = database.species_count;
  const int tests = database.test_count;
  talvorx::Require(species >= 1 && tests >= 1, "a loaded group has species and tests");
  talvorx::Require(species * tests <= 32767, "an own database holds at most 32,767 values");
  talvorx::Require(own.items.values.size() == static_cast<size_t>(species * tests),
                   "every value the counts need was read");
  talvorx::Require(database.species_names.size() == static_cast<size_t>(species) &&
                       database.test_names.size() == static_cast<size_t>(tests),
                   "every species and test has its name");
  for (int i = 1; i <= species; ++i) {
    for (int j = 1; j <= tests; ++j) {
      const float value = database.probabilities.Get(i, j);
      talvorx::Require(std::isfinite(value), "a loaded value is finite");
      if (talvorx::ChecksOwnDatabaseValues(edition)) {
        talvorx::Require(value >= 0.01f && value <= 9.99f, "a checked value is in range");
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const talvorx::DatabaseInput input = talvorx::SplitDatabaseInput(data, size);
  const auto read = [&input](const std::filesystem::path& path) {
    const std::string& name = path.native();
    const std::string_view* bytes = nullptr;
    if (name == talvorx::InFuzzFolder::kOrganismFile) bytes = &input.organisms;
    if (name == talvorx::InFuzzFolder::kTestFile) bytes = &input.tests;
    if (name == talvorx::InFuzzFolder::kProbabilityFile) bytes = &input.probabilities;
    if (bytes == nullptr) {
      return talvorx::ReadDatabaseFile(path.is_absolute() ? path
                                                          : talvorx::InFuzzFolder::Path() / path);
    }
    return talvorx::FileContents{std::nullopt, std::string(*bytes)};
  };

  talvorx::MemoryKeyboard keyboard;
  if (!input.keys_only) keyboard.Type("o\nyt\nyp\n");
  talvorx::TypeKeys(keyboard, talvorx::WithoutNonFiniteWords(input.keys));
  talvorx::Transcript transcript;
  talvorx::Console console(transcript, keyboard);

  try {
    CheckOwnDatabase(talvorx::DefineOwnDatabase(console, input.edition, read), input.edition);
  } catch (const talvorx::RunEnd& end) {
    talvorx::Require(end.exit_status == 0 || end.exit_status == 1, "the dialogue ends with 0 or 1");
  }
  talvorx::Require(!talvorx::ShowsNonFiniteNumber(transcript.text()), "no nan or inf is shown");
  return 0;
}
