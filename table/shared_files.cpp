#include "table/shared_files.h"

#include <cstring>
#include <optional>
#include <string>

#include "db/file_item_reader.h"
#include "text/ascii.h"

namespace talvorx {

namespace {

// The items a row reads from a file of that kind, read as the loader reads them: the first
// count names, or values as their bits; none when the file holds fewer.
std::optional<std::vector<std::string>> LeadingItems(std::string_view name, std::string_view bytes,
                                                     DatabaseFileKind kind, long count) {
  const bool names = HoldsNames(kind);
  FileItemReader reader(names ? FileItemReader::Kind::kNames : FileItemReader::Kind::kValues, name,
                        bytes, nullptr);
  std::vector<std::string> items(static_cast<size_t>(count));
  for (std::string& item : items) {
    if (names) {
      if (!reader.ReadName(&item)) return std::nullopt;
    } else {
      float value = 0;
      if (!reader.ReadValue(&value)) return std::nullopt;
      item.resize(sizeof value);
      std::memcpy(item.data(), &value, sizeof value);
    }
  }
  return items;
}

// Which of its files the other row reads under the name of row's file of that kind.
std::optional<DatabaseFileKind> SharedFile(int row, DatabaseFileKind kind, int other) {
  const std::string_view name = CatalogueRow(row).FileName(kind);
  for (const DatabaseFileKind other_kind : kDatabaseFileKinds) {
    if (SameIgnoringAsciiCase(CatalogueRow(other).FileName(other_kind), name)) return other_kind;
  }
  return std::nullopt;
}

}  // namespace

std::vector<int> RowsSharingFile(int row, DatabaseFileKind kind) {
  std::vector<int> rows;
  for (int other = 1; other <= kCatalogueRows; ++other) {
    if (other != row && SharedFile(row, kind, other)) rows.push_back(other);
  }
  return rows;
}

std::vector<int> RowsChangedByReplacement(int row, DatabaseFileKind kind, std::string_view existing,
                                          std::string_view replacement) {
  std::vector<int> changed;
  for (const int other : RowsSharingFile(row, kind)) {
    const DatabaseFileKind other_kind = *SharedFile(row, kind, other);
    const CatalogueEntry& entry = CatalogueRow(other);
    const std::string_view name = entry.FileName(other_kind);
    const long count = entry.ItemCount(other_kind);
    const auto before = LeadingItems(name, existing, other_kind, count);
    if (!before) continue;
    if (LeadingItems(name, replacement, other_kind, count) != before) changed.push_back(other);
  }
  return changed;
}

}  // namespace talvorx
