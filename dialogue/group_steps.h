// The dialogue's steps on the session's group: loading it (from the catalogue or the user's own
// files), the species list, result entry, scoring with the report's opening, and the report.
#ifndef TALVORX_DIALOGUE_GROUP_STEPS_H_
#define TALVORX_DIALOGUE_GROUP_STEPS_H_

#include <cstdint>
#include <string>

#include "dialogue/context.h"

namespace talvorx {

// Loads catalogue row 1..21 into context.group. The files are read before "*ONE MOMENT,
// LOADING DATA BASES*" is shown, their items after. A file that is missing, unusable or too short
// ends the run: an error report naming the cause and the file, then RunEnd with status 2.
void LoadCatalogueGroup(SessionContext& context, int row);

// The same for three files named as they stand (paths allowed) and the counts given.
void LoadGroupDatabase(SessionContext& context, const std::string& organism_file,
                       const std::string& test_file, const std::string& probability_file,
                       int16_t species_count, int16_t test_count);

// The own-database dialogue, then the load of what it counted.
void LoadOwnGroup(SessionContext& context);

// The following do nothing without a loaded group.
void OfferSpeciesList(SessionContext& context);
void EnterResults(SessionContext& context);
// Writes the report's opening and scores the results into context.group->scores.
void ScoreIsolate(SessionContext& context);
// The rest of the report; keeps the first-ranked species in context.best_match_name.
void PrintDiagnosis(SessionContext& context);

}  // namespace talvorx

#endif  // TALVORX_DIALOGUE_GROUP_STEPS_H_
