// DefineOwnDatabase asks for the three files of a database of the user's own and counts and
// checks them with the user; it returns what it read, and every other way out ends the run.
#ifndef TALVORX_DIALOGUE_OWN_DATABASE_H_
#define TALVORX_DIALOGUE_OWN_DATABASE_H_

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "console/console.h"
#include "db/database_file.h"
#include "db/loader.h"
#include "edition/edition.h"

namespace talvorx {

// A counted and checked own database: the names as typed, the counts and the items read while
// counting (every value the counts need), so nothing is read again to load it.
struct OwnDatabase {
  std::array<std::string, 3> file_names;  // organism, test and probability file
  int32_t species_count = 0;              // at most kDialogueLargestCount, as is their product
  int32_t test_count = 0;
  DatabaseItems items;
};

// How a typed name is read: the file system, or files held in memory (the fuzz target).
using FileReader = std::function<FileContents(const std::filesystem::path&)>;

// Names are opened as typed (paths allowed). A failure to open or count a file offers to name
// that file again; a no there, a no to a count, a value out of range (TALVORX2 only) or too few
// values end the run with status 0, a file an unfinished import was replacing with status 2.
// Returns after "DATA ARE COMPLETE".
OwnDatabase DefineOwnDatabase(Console& console, Edition edition,
                              const FileReader& read = ReadDatabaseFile);

}  // namespace talvorx

#endif  // TALVORX_DIALOGUE_OWN_DATABASE_H_
