// The check's rule that a name holds no control character (IsControlCharacter): a warning in the
// check, where the name shows with "?" for them, and the reason export writes no table of it.
#ifndef TALVORX_CHECK_CONTROL_NAMES_H_
#define TALVORX_CHECK_CONTROL_NAMES_H_

#include <optional>
#include <string>
#include <string_view>

#include "check/database_check.h"

namespace talvorx {

// "species name holds control characters"; kind is "species" or "test".
std::string ControlCharacterMessage(std::string_view kind);

// The check's warning of the first name that holds a control character, the organism file's
// names before the test file's, of the names the counts read; none when no name does.
std::optional<Finding> FirstNameWithControlCharacters(const CheckInput& input);

}  // namespace talvorx

#endif  // TALVORX_CHECK_CONTROL_NAMES_H_
