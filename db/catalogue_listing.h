// The catalogue listing: which of the 21 catalogue rows are installed, and where the program
// looks for their files; and the text that names those folders in a missing file's message.
#ifndef TALVORX_DB_CATALOGUE_LISTING_H_
#define TALVORX_DB_CATALOGUE_LISTING_H_

#include <string>

#include "db/loader.h"

namespace talvorx {

// Each text here is fit for a terminal: a folder's or a file's name shows its control characters
// as "?" (SafeText).

// A line per row (row, menu answers, files, S, T, state), then the folders searched.
std::string CatalogueListing();

// The folders catalogue files are looked for in, in order, a line each after indent.
std::string CatalogueFolderLines(const std::string& indent);

// fault's report; for a catalogue file that was found in no folder, followed by the folders
// looked in: "File not found: CLEORG.dat (looked in /home/lab, /usr/share/talvorx)".
std::string CatalogueFaultText(const Fault& fault, bool catalogue_row);

}  // namespace talvorx

#endif  // TALVORX_DB_CATALOGUE_LISTING_H_
