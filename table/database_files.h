// The three files of a group database as text, written as the catalogue's files are: UTF-8,
// lines ending in CR LF, one name a line (in double quotes when it holds a comma), one line of
// values a species, each value with two decimals.
#ifndef TALVORX_TABLE_DATABASE_FILES_H_
#define TALVORX_TABLE_DATABASE_FILES_H_

#include <array>
#include <string>

#include "table/database_table.h"

namespace talvorx {

// The organism-name, test-name and probability file, in this order.
std::array<std::string, 3> DatabaseFileTexts(const DatabaseTable& table);

}  // namespace talvorx

#endif  // TALVORX_TABLE_DATABASE_FILES_H_
