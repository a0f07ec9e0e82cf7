// LoadGroupDatabase reads a group's three files (species names, test names, probabilities) into
// the session's LoadedGroup and pads the test names; LoadCatalogueGroup loads a catalogue row.
#ifndef TALVORX_DB_LOADER_H_
#define TALVORX_DB_LOADER_H_

#include <cstdint>
#include <string>

#include "session/context.h"

namespace talvorx {

// Opens the three files as named (in the current directory, or paths), reads species_count
// names, test_count test names and species_count x test_count values, and creates
// context.group. A file that is missing, unusable or too short ends the run: an error report
// naming the cause and the file on the console, then RunEnd with status 2. context.group is
// set only when everything was read; all files are closed on return.
void LoadGroupDatabase(SessionContext& context, const std::string& organism_file,
                       const std::string& test_file, const std::string& probability_file,
                       int16_t species_count, int16_t test_count);

// Loads catalogue row 1..21, its file names matched without regard to letter case in the
// current directory and then in the program's data folder.
void LoadCatalogueGroup(SessionContext& context, int row);

}  // namespace talvorx

#endif  // TALVORX_DB_LOADER_H_
