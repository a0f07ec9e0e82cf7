#include "db/file_lookup.h"

#include <string>
#include <system_error>

#include "db/replacement_record.h"
#include "text/ascii.h"

namespace talvorx {

std::string ShownFolder(const std::filesystem::path& folder) {
  if (folder.empty() || folder == ".") {
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    if (!error) return current.string();
  }
  return folder.string();
}

std::vector<std::filesystem::path> CatalogueFolders() {
  std::vector<std::filesystem::path> folders = {"."};
#ifdef TALVORX_DATA_DIR
  folders.emplace_back(TALVORX_DATA_DIR);
#endif
  return folders;
}

std::optional<std::filesystem::path> FindInFolder(const std::filesystem::path& folder,
                                                  std::string_view name) {
  // A catalogue name is a plain file name; anything else is not looked for.
  if (name.empty() || name.find('/') != std::string_view::npos ||
      name.find('\0') != std::string_view::npos || name == "." || name == "..") {
    return std::nullopt;
  }
  std::error_code error;
  const std::filesystem::path exact = folder / std::string(name);
  if (std::filesystem::exists(std::filesystem::symlink_status(exact, error))) return exact;
  std::optional<std::string> best;
  std::filesystem::directory_iterator entries(folder, error);
  for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    const std::string entry = entries->path().filename().string();
    if (SameIgnoringAsciiCase(entry, name) && (!best || entry < *best)) best = entry;
  }
  if (!best) return std::nullopt;
  return folder / *best;
}

std::optional<std::filesystem::path> FindCatalogueFile(
    std::string_view name, const std::vector<std::filesystem::path>& folders) {
  for (const std::filesystem::path& folder : folders) {
    if (auto found = FindInFolder(folder, name)) return found;
    // A file that an unfinished replacement names is to be read here or nowhere: a folder
    // further on would give a file of another set.
    if (ReadReplacementRecord(folder).Names(name)) return folder / std::string(name);
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> FindCatalogueFile(std::string_view name) {
  return FindCatalogueFile(name, CatalogueFolders());
}

}  // namespace talvorx
