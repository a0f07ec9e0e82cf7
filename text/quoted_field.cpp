/*
 * Decides first whether a field needs quotes, then copies it byte by byte.
 */
#include "text/quoted_field.h"

namespace talvorx {

std::string QuotedField(std::string_view text, const QuotingRule& rule) {
  // The empty check comes first because front() and back() need a character.
  const bool quoted =
      text.find_first_of(rule.forcing_characters) != std::string_view::npos ||
      (rule.blank_at_an_end && !text.empty() && (text.front() == ' ' || text.back() == ' '));
  if (!quoted) return std::string(text);
  std::string field = "\"";
  for (const char c : text) {
    if (c == '"') field += '"';
    field += c;
  }
  return field + "\"";
}

}  // namespace talvorx
