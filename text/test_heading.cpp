/*
 * Cuts and pads by characters, not bytes; the cut comes first, keeping the pad count nonnegative.
 */
#include "text/test_heading.h"

#include "text/utf8.h"

namespace talvorx {

std::string TestHeading(std::string_view test_name) {
  std::string heading = FirstCharacters(test_name, kTestHeadingLength);
  heading.append(static_cast<size_t>(kTestHeadingLength - CharacterCount(heading)), ' ');
  return heading;
}

}  // namespace talvorx
