#include "db/own_count.h"

#include <algorithm>

#include "db/dos_text.h"
#include "db/item_reader.h"
#include "db/probability_scale.h"

namespace talvorx {

std::vector<std::string> CountNames(std::string_view bytes) {
  const std::string text = NameFileText(FileText(bytes));
  ItemReader reader(text);
  std::vector<std::string> names;
  if (reader.AtEnd()) return names;
  // About one name a line; the reservation only spares the vector its regrowth.
  const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  names.reserve(std::min(lines, static_cast<size_t>(kLargestOwnCount) + 1));
  do {
    reader.ReadText(&names.emplace_back());
    if (names.size() > static_cast<size_t>(kLargestOwnCount)) return {};
  } while (!reader.AtEnd());
  return names;
}

ValueCount CountValues(std::string_view bytes, int wanted, Edition edition) {
  ValueCount count;
  ItemReader reader(FileText(bytes));
  if (wanted > kLargestOwnCount || reader.AtEnd()) return count;
  count.usable = true;
  count.values.reserve(static_cast<size_t>(wanted));
  const bool checks_values = ChecksOwnDatabaseValues(edition);
  while (static_cast<int>(count.values.size()) < wanted) {
    float value = 0.0f;
    reader.ReadNumber(&value);
    count.values.push_back(value);
    if (checks_values && (value < kUsableLowest || value > kUsableHighest)) {
      count.refused = value;
      return count;
    }
    if (reader.AtEnd()) break;
  }
  return count;
}

}  // namespace talvorx
