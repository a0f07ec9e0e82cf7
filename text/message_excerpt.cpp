/*
 * Cuts first, then cleans, so SafeText gets at most sixty characters.
 */
#include "text/message_excerpt.h"

#include "text/utf8.h"

namespace talvorx {

std::string MessageExcerpt(std::string_view text) {
  const std::string start = FirstCharacters(text, kMessageExcerptCharacters);
  std::string excerpt = SafeText(start);
  // Compares the uncleaned start, since SafeText can turn one invalid byte into three.
  if (start.size() < text.size()) excerpt += "\xE2\x80\xA6";  // U+2026, the ellipsis
  return excerpt;
}

}  // namespace talvorx
