/*
 * Asks a yes/no question and, on yes, writes the species names one a line, numbered from 1,
 * offering a page break after each.
 */
#include "dialogue/organism_list.h"

#include "console/conventions.h"
#include "text/number_text.h"

namespace talvorx {

void OfferSpeciesList(Console& console, const GroupDatabase& database) {
  console.EndLine();
  console.Print("*WOULD YOU LIKE A LIST OF");
  console.Print(NumberText(database.species_count));
  console.Print("SPECIES IN DATA BASE*? ");
  console.EndLine();
  if (!AskYesNo(console)) return;
  console.EndLine();
  for (int32_t k = 1; k <= database.species_count; ++k) {
    console.Print(NumberText(k));
    console.Blanks(2);
    // The picture "&": the name whole, without the fit rule.
    console.Write(database.SpeciesName(k));
    console.EndLine();
    PageBreak(console, k);
    // Leaves before ++k could overflow: with a count of INT32_MAX the loop condition would never
    // turn false.
    if (k == INT32_MAX) break;
  }
}

}  // namespace talvorx
