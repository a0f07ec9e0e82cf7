// The database a subcommand reads: a catalogue row, found as the dialogue finds it, or three
// files of the user's own, counted and checked as the dialogue's group 9 does.
#ifndef TALVORX_CLI_DATABASE_SOURCE_H_
#define TALVORX_CLI_DATABASE_SOURCE_H_

#include <array>
#include <optional>
#include <string>

#include "cli/options.h"
#include "db/group_database.h"
#include "edition/edition.h"

namespace talvorx {

// The test names are padded as the dialogue pads them. Returns the fault's message, if any:
// "File not found: CLNORG.dat", "org.txt: no names", "dat.txt: value 12 outside 0.01 to 9.99",
// "dat.txt: 4 of 6 values" and the like.
//
// With digests, each file's SHA-256 as it was read is put there too (empty when the library
// that takes it cannot be loaded).
std::optional<std::string> LoadNamedDatabase(const CommandLine& command_line, Edition edition,
                                             GroupDatabase* database,
                                             std::array<std::string, 3>* digests = nullptr);

}  // namespace talvorx

#endif  // TALVORX_CLI_DATABASE_SOURCE_H_
