// The texts of the start-up notice and of the instructions that describe the program's
// distribution and its author; the screens that show them are in session_flow.cpp.
#ifndef TALVORX_DIALOGUE_NOTICE_TEXT_H_
#define TALVORX_DIALOGUE_NOTICE_TEXT_H_

#include <array>
#include <string_view>

namespace talvorx {

// The 12 lines inside the start-up box, each at most 62 characters.
extern const std::array<std::string_view, 12> kNoticeText;
// Row 3 of the notice screen, from column 28.
extern const std::string_view kDistributionTerms;
// Row 19 of the notice screen, from column 27.
extern const std::string_view kRightsNotice;
// Instruction lines 28 and 29: the developer, the department and the address for mail.
extern const std::string_view kInstructionAuthorLine;
extern const std::string_view kInstructionAddressLine;

}  // namespace talvorx

#endif  // TALVORX_DIALOGUE_NOTICE_TEXT_H_
