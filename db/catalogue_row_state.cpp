/*
 * Judges one row in two passes over its three files. The first looks up all the paths, so that a
 * row with several files missing reports them together; the second reads each file in turn and
 * stops at the first that fails or is too short. Nothing is kept between calls.
 */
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
long CountItems(std::string_view name, std::string_view bytes, DatabaseFileKind kind, long wanted) {
  const bool names = HoldsNames(kind);
  FileItemReader reader(names ? FileItemReader::Kind::kNames : FileItemReader::Kind::kValues, name,
                        bytes, nullptr);
  // Counting stops at wanted, so a longer file is no fault: row 7 needs 28 x 23 = 644 values and
  // is content with a file that holds the 34 x 23 = 782 of row 9.
  long count = 0;
  std::string text;
  float value = 0.0f;
  while (count < wanted && (names ? reader.ReadName(&text) : reader.ReadValue(&value))) ++count;
  return count;
}

}  // namespace

CatalogueRowState InspectCatalogueRow(int row, const std::vector<std::filesystem::path>& folders) {
  const CatalogueEntry& entry = CatalogueRow(row);
  CatalogueRowState state;
  std::array<std::optional<std::filesystem::path>, kDatabaseFileKinds.size()> paths;
  for (size_t k = 0; k < kDatabaseFileKinds.size(); ++k) {
    const std::string_view name = entry.FileName(kDatabaseFileKinds[k]);
    paths[k] = FindCatalogueFile(name, folders);
    if (!paths[k]) state.missing_files.emplace_back(name);
  }
  // install still has its initial value, kMissing. Past this line every path is set, which the
  // dereference in the second pass relies on.
  if (!state.missing_files.empty()) return state;
  for (size_t k = 0; k < kDatabaseFileKinds.size(); ++k) {
    const DatabaseFileKind kind = kDatabaseFileKinds[k];
    const std::string_view name = entry.FileName(kind);
    const FileContents contents = ReadDatabaseFile(*paths[k]);
    if (contents.fault) {
      const bool half_replaced = contents.fault->kind == FaultKind::kHalfReplaced;
      state.install = half_replaced ? RowInstall::kHalfReplaced : RowInstall::kUnreadable;
      state.file = name;
      // ReadDatabaseFile gives a message only with kHalfReplaced; its other faults leave it empty,
      // so their cause is worded from the kind.
      state.cause = half_replaced ? contents.fault->message : FaultKindText(contents.fault->kind);
      return state;
    }
    const long wanted = entry.ItemCount(kind);
    const long held = CountItems(name, contents.bytes, kind, wanted);
    if (held < wanted) {
      state.install = RowInstall::kShort;
      state.file = name;
      state.items_held = held;
      state.items_wanted = wanted;
      state.kind = HoldsNames(kind) ? "names" : "values";
      return state;
    }
    const std::filesystem::path folder = paths[k]->parent_path();
    if (std::find(state.folders.begin(), state.folders.end(), folder) == state.folders.end()) {
      // A later file may still fail after this, so folders is complete only when install is
      // kInstalled.
      state.folders.push_back(folder);
    }
  }
  state.install = RowInstall::kInstalled;
  return state;
}

}  // namespace talvorx
