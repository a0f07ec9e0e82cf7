// A field of a delimited text (csv, tsv, the database files' names) in double quotes when its
// format asks for it. Each format states its own rule where it writes a field.
#ifndef TALVORX_TEXT_QUOTED_FIELD_H_
#define TALVORX_TEXT_QUOTED_FIELD_H_

#include <string>
#include <string_view>

namespace talvorx {

// When a field is quoted: it holds one of forcing_characters, or, with blank_at_an_end, it
// starts or ends with a blank (" ").
struct QuotingRule {
  std::string_view forcing_characters;
  bool blank_at_an_end = false;
};

// text as it stands, or, when rule quotes it, in double quotes with each quote inside doubled
// (RFC 4180).
std::string QuotedField(std::string_view text, const QuotingRule& rule);

}  // namespace talvorx

#endif  // TALVORX_TEXT_QUOTED_FIELD_H_
