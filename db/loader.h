// Loading a group database in two phases: the three files are found and read whole, then their
// items become a GroupDatabase. A fault is returned with its cause and file, never shown here.
#ifndef TALVORX_DB_LOADER_H_
#define TALVORX_DB_LOADER_H_

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/database_file.h"
#include "db/fault.h"
#include "db/group_database.h"

namespace talvorx {

// One of the three files: the name reports use and where it is read from (none when a
// catalogue name was found in no folder), and the most bytes it may hold.
struct DatabaseFile {
  std::string name;
  std::optional<std::filesystem::path> path;
  std::uintmax_t largest_bytes = kMaximumFileBytes;
};

// The organism-name, test-name and probability files, in this order.
using DatabaseFiles = std::array<DatabaseFile, 3>;

// Files named as typed (paths allowed), opened as they stand: a database of the user's own
// outside the dialogue, whose files may hold up to kLargestOwnFileBytes.
DatabaseFiles NamedDatabaseFiles(const std::string& organism_file, const std::string& test_file,
                                 const std::string& probability_file);
// The files of catalogue row 1..21, matched without regard to letter case in the current
// directory and then in the program's data folder.
DatabaseFiles CatalogueDatabaseFiles(int row);

// The three files read whole, and the counts of the database they are to give.
struct DatabaseTexts {
  std::array<std::string, 3> names;
  std::array<std::string, 3> bytes;
  int32_t species_count = 0;
  int32_t test_count = 0;
};

// The items of a database as read: names as they stand, values row by row.
struct DatabaseItems {
  std::vector<std::string> species_names;
  std::vector<std::string> test_names;
  std::vector<float> values;
};

// Reads the three files whole, in order, each closed again before the next; the counts of
// *texts are left as they are. A database of the user's own is read so before it is counted.
std::optional<Fault> ReadDatabaseFiles(const DatabaseFiles& files, DatabaseTexts* texts);

// Phase 1: the same for a database of the given counts, which *texts keeps. Counts below 1 are
// a fault too, found before any file is opened.
std::optional<Fault> ReadDatabaseFiles(const DatabaseFiles& files, int32_t species_count,
                                       int32_t test_count, DatabaseTexts* texts);

// Phase 2: reads species_count names, test_count test names and species_count x test_count
// values from the texts; a file that holds fewer is "Input past end of file".
std::optional<Fault> ReadDatabaseItems(const DatabaseTexts& texts, DatabaseItems* items);

// The most blanks a test name is padded with: PadBlanks, the dialogue's pad text, holds this many.
inline constexpr int kPadBlankCount = 25;

// Makes the database from items that hold at least what the counts need, the test names padded
// towards the longest with at most pad_blanks.size() blanks.
GroupDatabase BuildGroupDatabase(DatabaseItems items, int32_t species_count, int32_t test_count,
                                 std::string_view pad_blanks);

// Both phases at once, for the command line: the database or the fault.
std::optional<Fault> LoadGroupDatabase(const DatabaseFiles& files, int32_t species_count,
                                       int32_t test_count, std::string_view pad_blanks,
                                       GroupDatabase* database);

}  // namespace talvorx

#endif  // TALVORX_DB_LOADER_H_
