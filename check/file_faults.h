// ReadFilesForCheck reads a database's three files for the check and finds every fault of their
// form: names missing, empty, alike, badly shown or never read, items not numbers, values missing
// or lines uneven.
#ifndef TALVORX_CHECK_FILE_FAULTS_H_
#define TALVORX_CHECK_FILE_FAULTS_H_

#include <vector>

#include "check/checked_files.h"
#include "check/database_check.h"

namespace talvorx {

// Reads the names and the values the counts need (the catalogue's counts, or for a database of
// the user's own the names counted) and adds every fault of the files to *faults, in file and
// line order, the values' size among them (value_faults.h). Of each value only the first fault
// is named, and the items after those the counts need are not judged; but the number of values
// on each of the first S lines is, for a line that holds more or fewer than most, and a catalogue
// row's name file that holds more names than the row reads is named (its probability file is
// not: rows share one with different counts).
CheckedFiles ReadFilesForCheck(const CheckInput& input, std::vector<Finding>* faults);

}  // namespace talvorx

#endif  // TALVORX_CHECK_FILE_FAULTS_H_
