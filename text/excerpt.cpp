/*
 * Cuts a text between characters, and only then makes the short rest fit to show.
 */
#include "text/excerpt.h"

#include "text/utf8.h"

namespace talvorx {

std::string Excerpt(std::string_view text) {
  // In bytes, while k counts characters: 61 of two bytes stop at 120.
  size_t kept = 0;
  for (int k = 0; k < kExcerptCharacters && kept < text.size(); ++k) {
    kept += static_cast<size_t>(CharacterLength(text, kept));
  }
  std::string excerpt(text.substr(0, kept));
  if (kept < text.size()) excerpt += kExcerptEllipsis;
  return excerpt;
}

std::string SafeExcerpt(std::string_view text) { return SafeText(Excerpt(text)); }

}  // namespace talvorx
