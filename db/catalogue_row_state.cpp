#include "db/catalogue_row_state.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "db/catalogue.h"
#include "db/database_file.h"
#include "db/file_item_reader.h"
#include "db/file_lookup.h"

namespace talvorx {

namespace {

// The items of bytes, read as the loader reads them, up to wanted.
long CountItems(std::string_view name, std::string_view bytes, bool names, long wanted) {
  FileItemReader reader(names ? FileItemReader::Kind::kNames : FileItemReader::Kind::kValues, name,
                        bytes, nullptr);
  long count = 0;
  std::string text;
  float value = 0.0f;
  while (count < wanted && (names ? reader.ReadName(&text) : reader.ReadValue(&value))) ++count;
  return count;
}

}  // namespace

CatalogueRowState InspectCatalogueRow(int row, const std::vector<std::filesystem::path>& folders) {
  const CatalogueEntry& entry = CatalogueRow(row);
  const std::array<std::string_view, 3> names = {entry.organism_file, entry.test_file,
                                                 entry.probability_file};
  const std::array<long, 3> wanted = {
      entry.species_count, entry.test_count,
      static_cast<long>(entry.species_count) * static_cast<long>(entry.test_count)};
  CatalogueRowState state;
  std::array<std::optional<std::filesystem::path>, 3> paths;
  for (size_t k = 0; k < names.size(); ++k) {
    paths[k] = FindCatalogueFile(names[k], folders);
    if (!paths[k]) state.missing_files.emplace_back(names[k]);
  }
  if (!state.missing_files.empty()) return state;
  for (size_t k = 0; k < names.size(); ++k) {
    const FileContents contents = ReadDatabaseFile(*paths[k]);
    if (contents.status != FileStatus::kRead) {
      const bool half_replaced = contents.status == FileStatus::kHalfReplaced;
      state.install = half_replaced ? RowInstall::kHalfReplaced : RowInstall::kUnreadable;
      state.file = names[k];
      state.cause = half_replaced ? contents.advice : FileStatusText(contents.status);
      return state;
    }
    const bool names_file = k < 2;
    const long held = CountItems(names[k], contents.bytes, names_file, wanted[k]);
    if (held < wanted[k]) {
      state.install = RowInstall::kShort;
      state.file = names[k];
      state.items_held = held;
      state.items_wanted = wanted[k];
      state.kind = names_file ? "names" : "values";
      return state;
    }
    const std::filesystem::path folder = paths[k]->parent_path();
    if (std::find(state.folders.begin(), state.folders.end(), folder) == state.folders.end()) {
      state.folders.push_back(folder);
    }
  }
  state.install = RowInstall::kInstalled;
  return state;
}

}  // namespace talvorx
