// Counting the files of a database of the user's own: the names of a name file, and the values
// of a probability file up to the number the counts need, with the current edition's value check.
#ifndef TALVORX_DB_OWN_COUNT_H_
#define TALVORX_DB_OWN_COUNT_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "edition/edition.h"

namespace talvorx {

// The most items one count may reach; the counts and their product are 16-bit.
inline constexpr int kLargestOwnCount = 32767;

// Every text item of a name file, in order. The first item is read before the end is looked
// at, so an empty file gives none; more than kLargestOwnCount items give none too (a failure).
std::vector<std::string> CountNames(std::string_view bytes);

struct ValueCount {
  // False when the file cannot serve at all: empty, or the counts need more than
  // kLargestOwnCount values.
  bool usable = false;
  // The values read, at most the number wanted; fewer when the file ended first.
  std::vector<float> values;
  // The value the edition's check refused (outside kUsableLowest..kUsableHighest); counting
  // stopped there and it is the last of values.
  std::optional<float> refused;
};

// Reads the values of a probability file, one item after another, until `wanted` are read or
// the file ends.
ValueCount CountValues(std::string_view bytes, int wanted, Edition edition);

}  // namespace talvorx

#endif  // TALVORX_DB_OWN_COUNT_H_
