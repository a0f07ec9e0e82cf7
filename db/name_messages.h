// The messages for a name that is empty and for a name met a second time, one wording for the
// check of a database's files and for the import of a table: each names the place it counts in.
#ifndef TALVORX_DB_NAME_MESSAGES_H_
#define TALVORX_DB_NAME_MESSAGES_H_

#include <string>
#include <string_view>

namespace talvorx {

// "empty species name"; kind is "species" or "test".
std::string EmptyNameMessage(std::string_view kind);

// "duplicate test name \"Urease\" (first on line 3)": name, of kind, was met first at place,
// which place_words say how to find ("on line" in a file, "in column" in a table's header).
std::string DuplicateNameMessage(std::string_view kind, std::string_view name,
                                 std::string_view place_words, int place);

}  // namespace talvorx

#endif  // TALVORX_DB_NAME_MESSAGES_H_
