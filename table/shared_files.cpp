/*
 * Finds the catalogue rows that name the same file as a given row, and those for which new
 * contents of that file would make a difference. Files are numbered 0 for organisms, 1 for tests
 * and 2 for probabilities, and rows from 1. Sharing is decided by name alone; the contents are
 * then compared only as far as the other row reads them.
 */
#include "table/shared_files.h"

#include <cstring>
#include <optional>
#include <string>

#include "db/catalogue.h"
#include "db/dos_text.h"
#include "db/item_reader.h"

namespace talvorx {

namespace {

std::string_view FileName(const CatalogueEntry& entry, int file) {
  return file == 0 ? entry.organism_file : file == 1 ? entry.test_file : entry.probability_file;
}

// Ignores case for ASCII letters only; other bytes must be equal.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[k]) != lower(b[k])) return false;
  }
  return true;
}

// The items a row reads from a file: the first count names, or values as bits; none when the
// file holds fewer.
std::optional<std::vector<std::string>> LeadingItems(std::string_view bytes, bool values,
                                                     int count) {
  std::vector<std::string> items(static_cast<size_t>(count));
  if (values) {
    ItemReader reader(FileText(bytes));
    for (std::string& item : items) {
      float value = 0;
      if (!reader.ReadNumber(&value)) return std::nullopt;
      // Storing the float's bytes in a string lets names and values be compared alike. Values
      // count as equal when their bits are, so a number merely written in another way makes no
      // difference.
      item.resize(sizeof value);
      std::memcpy(item.data(), &value, sizeof value);
    }
  } else {
    const std::string text = NameFileText(FileText(bytes));
    ItemReader reader(text);
    for (std::string& item : items) {
      if (!reader.ReadText(&item)) return std::nullopt;
    }
  }
  return items;
}

// The items of its file `file` that a row reads.
int ItemCount(const CatalogueEntry& entry, int file) {
  // A probability file holds one value for each pair of species and test: 20 species and 30 tests
  // make 600.
  return file == 0   ? entry.species_count
         : file == 1 ? entry.test_count
                     : entry.species_count * entry.test_count;
}

// Which of its files the other row reads under the name of row's file, or -1.
int SharedFile(int row, int file, int other) {
  // The result is the file's role in the other row, which may differ from its role in this one.
  // The first match is returned if the other row uses the name more than once.
  const std::string_view name = FileName(CatalogueRow(row), file);
  for (int k = 0; k < 3; ++k) {
    if (SameName(FileName(CatalogueRow(other), k), name)) return k;
  }
  return -1;
}

}  // namespace

std::vector<int> RowsSharingFile(int row, int file) {
  std::vector<int> rows;
  for (int other = 1; other <= kCatalogueRows; ++other) {
    if (other != row && SharedFile(row, file, other) >= 0) rows.push_back(other);
  }
  return rows;
}

std::vector<int> RowsChangedByReplacement(int row, int file, std::string_view existing,
                                          std::string_view replacement) {
  std::vector<int> changed;
  for (const int other : RowsSharingFile(row, file)) {
    // The contents are read as the other row uses them, with that row's count and kind, not those
    // of the row given.
    const int kind = SharedFile(row, file, other);
    const int count = ItemCount(CatalogueRow(other), kind);
    const auto before = LeadingItems(existing, kind == 2, count);
    // A row that cannot get all its items from the existing file is passed over, as there is
    // nothing to compare with.
    if (!before) continue;
    // A replacement with too few items gives none, which differs from before and so counts as a
    // change. Items beyond the count do not matter: a row that reads 20 names is unaffected by a
    // 21st.
    if (LeadingItems(replacement, kind == 2, count) != before) changed.push_back(other);
  }
  return changed;
}

}  // namespace talvorx
