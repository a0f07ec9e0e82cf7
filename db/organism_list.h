// OfferSpeciesList asks whether the user wants the numbered list of the loaded group's species
// and writes it, pausing after every 20th name.
#ifndef TALVORX_DB_ORGANISM_LIST_H_
#define TALVORX_DB_ORGANISM_LIST_H_

#include "session/context.h"

namespace talvorx {

// Does nothing when no group is loaded.
void OfferSpeciesList(SessionContext& context);

}  // namespace talvorx

#endif  // TALVORX_DB_ORGANISM_LIST_H_
