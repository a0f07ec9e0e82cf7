// How the check puts its messages together: pieces joined in one allocation, and a value's
// place among the values the counts need, "(species 2, test 3)".
#ifndef TALVORX_CHECK_MESSAGE_TEXT_H_
#define TALVORX_CHECK_MESSAGE_TEXT_H_

#include <initializer_list>
#include <string>
#include <string_view>

namespace talvorx {

// The pieces one after the other, in one allocation: a message is built for every fault a file
// holds, which adds up for a file full of them.
std::string Joined(std::initializer_list<std::string_view> pieces);

// A fault of the value at index (from 0, species after species, test_count a species): what is
// wrong, the item (its Excerpt) and the rest of the message, then the place, as in
// "\"abc\" is not a number (species 2, test 3)".
std::string ValueFaultMessage(std::string_view before, std::string_view item,
                              std::string_view after, size_t index, int test_count);

}  // namespace talvorx

#endif  // TALVORX_CHECK_MESSAGE_TEXT_H_
