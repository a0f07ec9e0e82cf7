/*
 * Builds the text of fault messages, turning a value's flat index into species and test numbers
 * counted from 1.
 */
#include "check/message_text.h"

#include <algorithm>

#include "text/excerpt.h"

namespace talvorx {

std::string Joined(std::initializer_list<std::string_view> pieces) {
  size_t size = 0;
  for (const std::string_view piece : pieces) size += piece.size();
  std::string joined;
  joined.reserve(size);
  for (const std::string_view piece : pieces) joined += piece;
  return joined;
}

std::string ValueFaultMessage(std::string_view before, std::string_view item,
                              std::string_view after, size_t index, int test_count) {
  // A count below 1 is taken as 1, so neither the division nor the remainder below can divide by
  // zero.
  const size_t tests = static_cast<size_t>(std::max(test_count, 1));
  // With 3 tests, index 5 gives species 5 / 3 + 1 = 2 and test 5 % 3 + 1 = 3.
  return Joined({before, Excerpt(item), after, " (species ", std::to_string(index / tests + 1),
                 ", test ", std::to_string(index % tests + 1), ")"});
}

}  // namespace talvorx
