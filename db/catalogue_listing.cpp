/*
 * Turns the state of the catalogue into text for people. The listing inspects each row against a
 * single list of folders, puts the result into words and ends with the folders themselves; the
 * fault text adds the same folders to a loader's report. Folder and file names go through SafeText
 * before a text leaves here, and the files are read again for each listing.
 */
#include "db/catalogue_listing.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "db/catalogue.h"
#include "db/catalogue_row_state.h"
#include "db/database_file.h"
#include "db/file_lookup.h"
#include "text/utf8.h"

namespace talvorx {

namespace {

// Reads only the fields that InspectCatalogueRow fills for the state at hand. A names file with 40
// of its 42 items gives "short CLNORG.dat (40 of 42 names)". The result is raw: the caller has to
// pass it through SafeText.
std::string StateText(const CatalogueRowState& state) {
  std::string text;
  switch (state.install) {
    case RowInstall::kInstalled:
      text = "installed in ";
      // The files of one row may lie in different folders, so there can be more than one to name.
      for (size_t k = 0; k < state.folders.size(); ++k) {
        if (k > 0) text += " and ";
        text += ShownFolder(state.folders[k]);
      }
      break;
    case RowInstall::kMissing:
      text = "missing";
      for (const std::string& file : state.missing_files) text += " " + file;
      break;
    case RowInstall::kUnreadable:
      text = "unreadable " + state.file + " (" + state.cause + ")";
      break;
    case RowInstall::kHalfReplaced:
      text = "half-replaced " + state.file + " (" + state.cause + ")";
      break;
    case RowInstall::kShort:
      text = "short " + state.file + " (" + std::to_string(state.items_held) + " of " +
             std::to_string(state.items_wanted) + " " + state.kind + ")";
      break;
  }
  return text;
}

}  // namespace

std::string CatalogueListing() {
  const std::vector<std::filesystem::path> folders = CatalogueFolders();
  std::string text = "row  answers  organism    tests       probabilities    S    T  state\n";
  for (int row = 1; row <= kCatalogueRows; ++row) {
    const CatalogueEntry& entry = CatalogueRow(row);
    // The columns take 63 characters with the present table, whose file names have at most 10. The
    // precision arguments bound each string_view, which need not end in a null. A wider column
    // here needs the same change in the heading above.
    char line[128];
    std::snprintf(line, sizeof line, "%3d  %-7.*s  %-10.*s  %-10.*s  %-13.*s  %3d  %3d  ", row,
                  static_cast<int>(entry.menu_answers.size()), entry.menu_answers.data(),
                  static_cast<int>(entry.organism_file.size()), entry.organism_file.data(),
                  static_cast<int>(entry.test_file.size()), entry.test_file.data(),
                  static_cast<int>(entry.probability_file.size()), entry.probability_file.data(),
                  entry.species_count, entry.test_count);
    text += line;
    // The folders' and files' names may hold anything: the terminal sees no control character.
    text += SafeText(StateText(InspectCatalogueRow(row, folders)));
    text += '\n';
  }
  text += "\nThe files are looked for in these folders, in this order:\n";
  text += CatalogueFolderLines("  ");
  return text;
}

std::string CatalogueFolderLines(const std::string& indent) {
  std::string text;
  for (const std::filesystem::path& folder : CatalogueFolders()) {
    text += indent + SafeText(ShownFolder(folder));
    // Compares the path as it stands in the list, not the text shown, so a current folder listed
    // under its full path gets no such note.
    if (folder == ".") text += " (the current folder)";
    text += '\n';
  }
  return text;
}

std::string CatalogueFaultText(const Fault& fault, bool catalogue_row) {
  std::string text = FileFaultReport(fault);
  // The folders are named only when searching them was what failed. A file that was found but is
  // unreadable, or one from outside the catalogue, gets the plain report.
  if (!catalogue_row || !IsMissingFile(fault.kind)) return SafeText(text);
  text += " (looked in ";
  const std::vector<std::filesystem::path> folders = CatalogueFolders();
  for (size_t k = 0; k < folders.size(); ++k) {
    if (k > 0) text += ", ";
    text += ShownFolder(folders[k]);
  }
  text += ")";
  return SafeText(text);
}

}  // namespace talvorx
