// The names a spreadsheet table gives a database, its species and its test names, and what the
// database files cannot hold of them: one rule for every table that becomes a database's names.
#ifndef TALVORX_TABLE_NAME_FAULT_H_
#define TALVORX_TABLE_NAME_FAULT_H_

#include <optional>
#include <string>
#include <string_view>

namespace talvorx {

// Why name cannot be a name of the database files, if it cannot: it is empty, holds a double
// quote or a control character, or begins with a byte order mark. kind is "species" or "test".
std::optional<std::string> TableNameFault(std::string_view name, const std::string& kind);

}  // namespace talvorx

#endif  // TALVORX_TABLE_NAME_FAULT_H_
