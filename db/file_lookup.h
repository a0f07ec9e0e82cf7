// Finding a catalogue file: its name is matched without regard to letter case, first in the
// current directory, then in the data folder fixed when the program was built.
#ifndef TALVORX_DB_FILE_LOOKUP_H_
#define TALVORX_DB_FILE_LOOKUP_H_

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talvorx {

// A folder as the user can find it again: the current folder by its full name.
std::string ShownFolder(const std::filesystem::path& folder);

// The folders searched for catalogue files, in order: the current directory, then
// TALVORX_DATA_DIR when the build defines it.
std::vector<std::filesystem::path> CatalogueFolders();

// The entry of folder whose name is name: the exact name first, then a match that ignores the
// case of ASCII letters; among several such matches the first in sorted order.
std::optional<std::filesystem::path> FindInFolder(const std::filesystem::path& folder,
                                                  std::string_view name);

// The first match of name in folders, in their order. A folder whose replacement record names
// the file ends the search there, found or not, so that reading it meets the record.
std::optional<std::filesystem::path> FindCatalogueFile(
    std::string_view name, const std::vector<std::filesystem::path>& folders);
std::optional<std::filesystem::path> FindCatalogueFile(std::string_view name);

}  // namespace talvorx

#endif  // TALVORX_DB_FILE_LOOKUP_H_
