// DatabaseCheck lists what is wrong with a database's three files, every problem at once, each
// at its file and line: errors that make the database unusable, warnings about what the report
// will show badly, and notes on how well its tests tell the species apart.
#ifndef TALVORX_CHECK_DATABASE_CHECK_H_
#define TALVORX_CHECK_DATABASE_CHECK_H_

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "edition/edition.h"

namespace talvorx {

enum class Severity { kError, kWarning, kNote };

struct Finding {
  Severity severity = Severity::kError;
  int file = 0;  // 0, 1, 2: organism, test and probability file
  int line = 0;  // from 1; 0 when the finding concerns the whole file
  std::string message;
  // A fault of a value's size (at or beyond the ends of the scale, or outside the usable
  // scale), not of the form of the files.
  bool about_value = false;
};

// The files' contents and names and the counts the database needs; for a database of the
// user's own the counts are taken from the name files (counted_from_names).
struct CheckInput {
  std::array<std::string, 3> names;
  std::array<std::string, 3> bytes;
  bool counted_from_names = true;
  int species_count = 0;  // the catalogue's counts when !counted_from_names
  int test_count = 0;
  Edition edition = Edition::kTalvorx2;
  // False: the faults of the files only, no notes on how the tests separate the species.
  bool with_notes = true;
};

struct CheckResult {
  std::vector<Finding> findings;  // in the order found: files, then separation, then profiles
  int species_count = 0;          // the counts the check went by
  int test_count = 0;
  int errors = 0;
  int warnings = 0;
  int notes = 0;
};

// Takes the findings one by one, in the order they are listed; false stops the check (the
// findings cannot be written).
using FindingSink = std::function<bool(const Finding&)>;

// What a check found in all, for the summary line.
struct CheckCounts {
  int species_count = 0;  // the counts the check went by
  int test_count = 0;
  int errors = 0;
  int warnings = 0;
  int notes = 0;
  bool stopped = false;  // the sink refused a finding: the counts are of those it took
};

// Checks the files and hands each finding to sink as soon as its place in the list is known:
// the faults of the files (as many as their lines at most, file_faults.h and value_faults.h) are
// kept and handed over in file and line order, then each note as it is found
// (database_notes.h). So the memory a check takes does not grow with its notes.
CheckCounts CheckDatabaseFiles(const CheckInput& input, const FindingSink& sink);

// The same, every finding kept.
CheckResult CheckDatabaseFiles(const CheckInput& input);

// "FILE:LINE: error: message" (no LINE when it is 0).
std::string FindingLine(const CheckInput& input, const Finding& finding);

}  // namespace talvorx

#endif  // TALVORX_CHECK_DATABASE_CHECK_H_
