// OfferSpeciesList asks whether the user wants the numbered list of the loaded group's species
// and writes it, pausing after every 20th name.
#ifndef TALVORX_DIALOGUE_ORGANISM_LIST_H_
#define TALVORX_DIALOGUE_ORGANISM_LIST_H_

#include "console/console.h"
#include "db/group_database.h"

namespace talvorx {

void OfferSpeciesList(Console& console, const GroupDatabase& database);

}  // namespace talvorx

#endif  // TALVORX_DIALOGUE_ORGANISM_LIST_H_
