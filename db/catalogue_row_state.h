// Whether a catalogue row's database is installed: its three files found in the catalogue
// folders, each holding at least the items the row reads.
#ifndef TALVORX_DB_CATALOGUE_ROW_STATE_H_
#define TALVORX_DB_CATALOGUE_ROW_STATE_H_

#include <filesystem>
#include <string>
#include <vector>

namespace talvorx {

enum class RowInstall {
  kInstalled,     // all three files found, each long enough
  kMissing,       // a file is in none of the folders
  kUnreadable,    // a file was found but cannot be read
  kShort,         // a file holds fewer items than the row reads
  kHalfReplaced,  // an import that did not finish was replacing a file
};

struct CatalogueRowState {
  RowInstall install = RowInstall::kMissing;
  // kInstalled: the folders the files were found in, each once, in the order of the files.
  std::vector<std::filesystem::path> folders;
  // kMissing: every file of the row found in no folder.
  std::vector<std::string> missing_files;
  // kUnreadable, kShort, kHalfReplaced: the first such file; for kUnreadable why it cannot be
  // read, for kHalfReplaced what to do about it.
  std::string file;
  std::string cause;
  // kShort: the items the file holds and those the row reads; kind is "names" or "values".
  long items_held = 0;
  long items_wanted = 0;
  const char* kind = "";
};

// Looks for the files of catalogue row 1..21 in folders, in their order, as the loader does.
CatalogueRowState InspectCatalogueRow(int row, const std::vector<std::filesystem::path>& folders);

}  // namespace talvorx

#endif  // TALVORX_DB_CATALOGUE_ROW_STATE_H_
