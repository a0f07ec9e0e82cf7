// CheckedFiles is what the check read of a database's three files: the names with their lines,
// the values and the counts it went by. The notes are taken from it once the faults are listed.
#ifndef TALVORX_CHECK_CHECKED_FILES_H_
#define TALVORX_CHECK_CHECKED_FILES_H_

#include <vector>

#include "check/name_list.h"
#include "db/catalogue.h"

namespace talvorx {

// The files as Finding::file numbers them: by their kind.
inline constexpr int kOrganismFile = static_cast<int>(DatabaseFileKind::kOrganisms);
inline constexpr int kTestFile = static_cast<int>(DatabaseFileKind::kTests);
inline constexpr int kProbabilityFile = static_cast<int>(DatabaseFileKind::kProbabilities);

struct CheckedFiles {
  NameList species;
  NameList tests;
  std::vector<float> values;  // species after species, those the counts need at most
  int species_count = 0;      // the counts the check goes by
  int test_count = 0;
  bool values_complete = false;  // every value the counts need was read

  // Every name and value the counts need is there, and there is at least one of each: the notes
  // can be taken.
  bool Complete() const {
    return values_complete && static_cast<int>(species.size()) >= species_count &&
           static_cast<int>(tests.size()) >= test_count && species_count >= 1 && test_count >= 1;
  }
};

}  // namespace talvorx

#endif  // TALVORX_CHECK_CHECKED_FILES_H_
