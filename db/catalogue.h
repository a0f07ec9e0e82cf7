// The catalogue of the 21 built-in group databases: for each row the menu answers that select
// it, the three file names and the species and test counts. A constant table in the program.
#ifndef TALVORX_DB_CATALOGUE_H_
#define TALVORX_DB_CATALOGUE_H_

#include <cstdint>
#include <string_view>

namespace talvorx {

struct CatalogueEntry {
  std::string_view organism_file;
  std::string_view test_file;
  std::string_view probability_file;
  int16_t species_count;  // S
  int16_t test_count;     // T
  // The answers of the group menu and its sub-menus that select the row, one after another:
  // "1", "5 3", "7 3 2".
  std::string_view menu_answers;
  // The group as the menus name it, for a front end that shows the rows in a list of its own:
  // "Enterobacteriaceae", "Anaerobic bacteria: gram-negative rod".
  std::string_view title;
};

constexpr int kCatalogueRows = 21;

// Row 1..21 of the catalogue.
const CatalogueEntry& CatalogueRow(int row);

}  // namespace talvorx

#endif  // TALVORX_DB_CATALOGUE_H_
