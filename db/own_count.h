// Counting the files of a database of the user's own: the names of a name file, and the values
// of a probability file up to the number the counts need, with the current edition's value check.
#ifndef TALVORX_DB_OWN_COUNT_H_
#define TALVORX_DB_OWN_COUNT_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/database_size.h"
#include "edition/edition.h"

namespace talvorx {

// Every text item of a name file, in order. The first item is read before the end is looked
// at, so an empty file gives none; more than `largest` items give none too (a failure).
std::vector<std::string> CountNames(std::string_view bytes, int64_t largest);

struct ValueCount {
  // False when the file cannot serve at all: empty, or the counts need more than the largest
  // number of values allowed.
  bool usable = false;
  // The values read, at most the number wanted; fewer when the file ended first.
  std::vector<float> values;
  // The value the edition's check refused (outside kUsableLowest..kUsableHighest); counting
  // stopped there and it is the last of values.
  std::optional<float> refused;
};

// Reads the values of a probability file, one item after another, until `wanted` are read or
// the file ends; wanted beyond `largest` is unusable. The room taken grows with the file, not
// with wanted.
ValueCount CountValues(std::string_view bytes, int64_t wanted, int64_t largest, Edition edition);

}  // namespace talvorx

#endif  // TALVORX_DB_OWN_COUNT_H_
