// OpenDatabase opens the database a front end names: a catalogue row, found as the dialogue finds
// it, or three files of the user's own, counted and checked as the dialogue's group 9 does.
#ifndef TALVORX_SOURCE_DATABASE_SOURCE_H_
#define TALVORX_SOURCE_DATABASE_SOURCE_H_

#include <array>
#include <optional>
#include <string>

#include "check/database_check.h"
#include "db/group_database.h"
#include "db/loader.h"
#include "edition/edition.h"

namespace talvorx {

// Which database: a catalogue row, or three files of the user's own.
struct DatabaseChoice {
  int row = 0;                       // 1..21; 0 for files
  std::array<std::string, 3> files;  // organism, test and probability file, as named
};

// A database opened, with where it came from: what a front end shows of it and a record names.
struct OpenedDatabase {
  DatabaseChoice choice;
  Edition edition = Edition::kTalvorx2;  // whose rules it was checked by
  GroupDatabase database;                // test names padded as the dialogue pads them
  // Each file's SHA-256 as it was read, when asked for; empty when the library that takes it
  // cannot be loaded.
  std::array<std::string, 3> sha256;
};

// Returns the fault's message, if any: "File not found: CLNORG.dat", "org.txt: no names, or
// more than 32767"; for files of the user's own the check's first error that the edition holds
// to, "dat.txt:2: error: \"nan\" is not a number (species 2, test 1)" and the like. The message
// is fit for a terminal: its control characters show as "?" (SafeText).
std::optional<std::string> OpenDatabase(const DatabaseChoice& choice, Edition edition,
                                        bool with_digests, OpenedDatabase* opened);

// The files of choice, found as the loader finds them, and in *input what the check is to know
// of them beside their names and bytes: the edition, and a catalogue row's counts.
DatabaseFiles FilesToCheck(const DatabaseChoice& choice, Edition edition, CheckInput* input);

// Where the first name of opened's database that holds a control character stands, with the
// check's warning of it, "org.txt:4: species name holds control characters", fit for a terminal;
// none when no name holds one. Only then are the files read again, for the name's line.
std::optional<std::string> NameWithControlCharacters(const OpenedDatabase& opened);

}  // namespace talvorx

#endif  // TALVORX_SOURCE_DATABASE_SOURCE_H_
