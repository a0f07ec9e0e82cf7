// TakeNotes gives the check's notes on how well a database's tests tell its species apart: the
// pairs of species no test separates, then each species' typical isolate scored against them all.
#ifndef TALVORX_CHECK_DATABASE_NOTES_H_
#define TALVORX_CHECK_DATABASE_NOTES_H_

#include "check/checked_files.h"
#include "check/finding_counter.h"
#include "edition/edition.h"

namespace talvorx {

// Hands each note to *counter as it is found, for files whose names and values are all there
// (CheckedFiles::Complete). The test names are dropped and the values become those the report
// shows, so that the notes take no more room than the files read. False when the counter stopped
// the check.
bool TakeNotes(CheckedFiles* files, Edition edition, FindingCounter* counter);

}  // namespace talvorx

#endif  // TALVORX_CHECK_DATABASE_NOTES_H_
