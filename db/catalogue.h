// The catalogue of the 21 built-in group databases: for each row the menu answers that select
// it, the three file names and the species and test counts. A constant table in the program.
#ifndef TALVORX_DB_CATALOGUE_H_
#define TALVORX_DB_CATALOGUE_H_

#include <array>
#include <cstdint>
#include <string_view>

namespace talvorx {

// The three files of a database, in the order a row names them and the loader reads them.
enum class DatabaseFileKind {
  kOrganisms,      // the species names
  kTests,          // the test names
  kProbabilities,  // the values, species by species
};

inline constexpr std::array<DatabaseFileKind, 3> kDatabaseFileKinds = {
    DatabaseFileKind::kOrganisms, DatabaseFileKind::kTests, DatabaseFileKind::kProbabilities};

// The organism and test files hold names, the probability file values.
constexpr bool HoldsNames(DatabaseFileKind kind) {
  return kind != DatabaseFileKind::kProbabilities;
}

struct CatalogueEntry {
  std::string_view organism_file;
  std::string_view test_file;
  std::string_view probability_file;
  int32_t species_count;  // S
  int32_t test_count;     // T
  // The answers of the group menu and its sub-menus that select the row, one after another:
  // "1", "5 3", "7 3 2".
  std::string_view menu_answers;
  // The group as the menus name it, for a front end that shows the rows in a list of its own:
  // "Enterobacteriaceae", "Anaerobic bacteria: gram-negative rod".
  std::string_view title;

  // The name of the row's file of that kind.
  constexpr std::string_view FileName(DatabaseFileKind kind) const {
    switch (kind) {
      case DatabaseFileKind::kOrganisms:
        return organism_file;
      case DatabaseFileKind::kTests:
        return test_file;
      case DatabaseFileKind::kProbabilities:
        return probability_file;
    }
    return probability_file;
  }

  // The items the row reads from its file of that kind: S names, T names or S x T values.
  constexpr long ItemCount(DatabaseFileKind kind) const {
    switch (kind) {
      case DatabaseFileKind::kOrganisms:
        return species_count;
      case DatabaseFileKind::kTests:
        return test_count;
      case DatabaseFileKind::kProbabilities:
        return long{species_count} * long{test_count};
    }
    return 0;
  }
};

constexpr int kCatalogueRows = 21;

// Row 1..21 of the catalogue.
const CatalogueEntry& CatalogueRow(int row);

}  // namespace talvorx

#endif  // TALVORX_DB_CATALOGUE_H_
