#include "table/database_files.h"

#include <vector>

#include "text/quoted_field.h"
#include "text/written_numbers.h"

namespace talvorx {

namespace {

constexpr const char* kLineEnd = "\r\n";

std::string NameFileText(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) {
    // A comma ends a name unless the name is in quotes. No name holds a quote: the files have no
    // way to write one, and the table that a database is made from refuses it.
    text += QuotedField(name, {","});
    text += kLineEnd;
  }
  return text;
}

}  // namespace

std::array<std::string, 3> DatabaseFileTexts(const DatabaseTable& table) {
  std::string values;
  const size_t tests = table.test_names.size();
  for (size_t k = 0; k < table.values.size(); ++k) {
    values += HundredthsText(table.values[k]);
    // With 3 tests, the values at k = 2 and k = 5 end a line.
    values += (k + 1) % tests == 0 ? kLineEnd : ",";
  }
  return {NameFileText(table.species_names), NameFileText(table.test_names), values};
}

}  // namespace talvorx
