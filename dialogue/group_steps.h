// The dialogue's steps on the session's group: loading it (from the catalogue or the user's own
// files), the species list, result entry, scoring with the report's opening, and the report.
#ifndef TALVORX_DIALOGUE_GROUP_STEPS_H_
#define TALVORX_DIALOGUE_GROUP_STEPS_H_

#include "dialogue/context.h"

namespace talvorx {

// Loads catalogue row 1..21 into context.group. The files are read before "*ONE MOMENT,
// LOADING DATA BASES*" is shown, their items after. A file that is missing, unusable or too short
// ends the run: an error report naming the cause and the file, then RunEnd with status 2.
void LoadCatalogueGroup(SessionContext& context, int row);

// The own-database dialogue, then the load of what it counted.
void LoadOwnGroup(SessionContext& context);

// The following do nothing without a loaded group.
// OfferSpeciesList on the loaded group.
void OfferGroupSpeciesList(SessionContext& context);
// EnterResults into the loaded group's results and the options of this identification.
void EnterGroupResults(SessionContext& context);
// Writes the report's opening and scores the results into context.group->scores.
void ScoreIsolate(SessionContext& context);
// PrintDiagnosis of the loaded group's scores: the rest of the report.
void PrintGroupDiagnosis(SessionContext& context);

}  // namespace talvorx

#endif  // TALVORX_DIALOGUE_GROUP_STEPS_H_
