// Catalogue rows that share a file (rows 2 and 4 the test names of CLETES.dat, rows 7 and 9 the
// values of LACDAT.dat, ...) each read only its leading items. Before a row's file is replaced,
// this finds the other rows that would read other items from the new file than from the old.
#ifndef TALVORX_TABLE_SHARED_FILES_H_
#define TALVORX_TABLE_SHARED_FILES_H_

#include <string_view>
#include <vector>

#include "db/catalogue.h"

namespace talvorx {

// The other catalogue rows that read the file of that kind of catalogue row `row`, in order,
// whichever of their own files they read it as.
std::vector<int> RowsSharingFile(int row, DatabaseFileKind kind);

// Of those rows, the ones that read all their items from existing but would read other items,
// or too few, from replacement. A row for which existing is too short reads nothing from it now,
// so no replacement changes what it reads.
std::vector<int> RowsChangedByReplacement(int row, DatabaseFileKind kind, std::string_view existing,
                                          std::string_view replacement);

}  // namespace talvorx

#endif  // TALVORX_TABLE_SHARED_FILES_H_
