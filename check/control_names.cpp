/*
 * Looks through the organism names and then the test names, as ReadFilesForCheck yields them, for
 * a control character, and words the warning for the first name that has one.
 */
#include "check/control_names.h"

#include <vector>

#include "check/checked_files.h"
#include "check/file_faults.h"
#include "check/message_text.h"
#include "text/utf8.h"

namespace talvorx {

std::string ControlCharacterMessage(std::string_view kind) {
  return Joined({kind, " name holds control characters"});
}

std::optional<Finding> FirstNameWithControlCharacters(const CheckInput& input) {
  // Filled by the reader but not looked at here.
  std::vector<Finding> faults;
  const CheckedFiles files = ReadFilesForCheck(input, &faults);
  const struct {
    // A reference into files, so files has to outlive lists.
    const NameList& names;
    int file;
    const char* kind;
  } lists[] = {{files.species, kOrganismFile, "species"}, {files.tests, kTestFile, "test"}};
  for (const auto& list : lists) {
    for (size_t k = 0; k < list.names.size(); ++k) {
      if (!HoldsControlCharacter(list.names.name(k))) continue;
      return Finding{Severity::kWarning, list.file, list.names.line(k),
                     ControlCharacterMessage(list.kind)};
    }
  }
  return std::nullopt;
}

}  // namespace talvorx
