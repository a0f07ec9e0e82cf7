// A whole session on an in-memory console, driven by random keys over a small random database
// of the user's own ("o", "t", "p" in the current folder) or a bundled catalogue group. Every run
// ends: when the keys run out the keyboard ends the input. No run crashes, and none shows a number
// that is not finite.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/transcript.h"
#include "dialogue/context.h"
#include "dialogue/session_flow.h"
#include "edition/edition.h"
#include "fuzz/fuzz_folder.h"
#include "fuzz/fuzz_input.h"
#include "run/run_end.h"
#include "tests/memory_keyboard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const talvorx::InFuzzFolder folder;
  const talvorx::DatabaseInput input = talvorx::SplitDatabaseInput(data, size);
  // The names are shown in the report, so they must not spell "nan" or "inf" themselves.
  talvorx::InFuzzFolder::WriteDatabase(talvorx::WithoutNonFiniteWords(input.organisms),
                                       talvorx::WithoutNonFiniteWords(input.tests),
                                       input.probabilities);

  talvorx::MemoryKeyboard keyboard;
  // Unless told otherwise, the keys start by choosing the own database and naming its files.
  if (!input.keys_only) keyboard.Type(" n9\no\nyt\nyp\n");
  talvorx::TypeKeys(keyboard, talvorx::WithoutNonFiniteWords(input.keys));
  const size_t keys_typed = keyboard.keys_left();

  // The transcript alone: the live screen's scrolling would take most of the time, and the
  // typed-line target covers the live display.
  talvorx::Transcript transcript;
  talvorx::Console console(transcript, keyboard);
  talvorx::SessionContext context(console, input.edition);
  context.now = [] { return std::chrono::system_clock::time_point{}; };

  try {
    talvorx::RunSession(context);
  } catch (const talvorx::RunEnd& end) {
    // 0: an end of the dialogue; 1: the keys ran out; 2: a catalogue group's files are missing.
    talvorx::Require(end.exit_status >= 0 && end.exit_status <= 2, "the run ends as it should");
    if (end.exit_status == 1) {
      talvorx::Require(keyboard.keys_left() == 0, "the input ends only when the keys are used");
    }
  }
  talvorx::Require(keyboard.keys_read() <= keys_typed, "no key is read twice");
  talvorx::Require(!talvorx::ShowsNonFiniteNumber(transcript.text()), "no nan or inf is shown");
  return 0;
}
