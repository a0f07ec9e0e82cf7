// SessionContext is the program-wide state of one run, owned by RunSession: the console, the
// edition, the loaded group's tables and the values that live from one isolate to the next.
#ifndef TALVORX_DIALOGUE_CONTEXT_H_
#define TALVORX_DIALOGUE_CONTEXT_H_

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "console/console.h"
#include "dialogue/result_entry.h"
#include "edition/edition.h"
#include "ident/loaded_group.h"

namespace talvorx {

class Hardcopy;

struct SessionContext {
  SessionContext(Console& console_in, Edition edition_in)
      : console(console_in), edition(edition_in) {}

  Console& console;
  const Edition edition;
  // The printer dialogue and print echo; none in tests that do not need it.
  Hardcopy* hardcopy = nullptr;
  // 25 blanks, set after the title; test names are padded from it.
  std::string pad_blanks;
  // The group whose tables are loaded, if any.
  std::optional<LoadedGroup> group;
  SessionOptions options;
  // The clock of the closing stamp.
  std::function<std::chrono::system_clock::time_point()> now = std::chrono::system_clock::now;
};

}  // namespace talvorx

#endif  // TALVORX_DIALOGUE_CONTEXT_H_
