/*
 * Turns a text into one csv field: SafeText cleans it, the guard goes in front, and QuotedField
 * comes last.
 */
#include "record/csv_field.h"

#include "text/formula_guard.h"
#include "text/quoted_field.h"
#include "text/utf8.h"

namespace talvorx {

std::string CsvField(std::string_view text) {
  std::string field = SafeText(text);
  // This looks at text, not field: SafeText has already turned a leading tab or CR into "?".
  if (BeginsAsFormula(text) || text.starts_with('\t') || text.starts_with('\r')) {
    field.insert(0, 1, kFormulaGuard);
  }
  return QuotedField(field, {",\""});
}

}  // namespace talvorx
