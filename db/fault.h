// Fault is how the model's readers say that an input they took cannot be used as it stands: the
// file, where in it, what kind of fault, and the words that go with it. Front ends show it.
#ifndef TALVORX_DB_FAULT_H_
#define TALVORX_DB_FAULT_H_

#include <string>

namespace talvorx {

enum class FaultKind {
  // The file as a whole; the message is empty, or says what the user can do about it.
  kNameNotFound,  // the folder exists, the file does not
  kPathNotFound,  // a folder on the way does not exist
  kInvalidName,   // empty, or holds a NUL character
  kNotAFile,      // a folder, device, pipe or the like
  kUnreadable,    // exists but could not be opened or read
  kTooLarge,      // larger than a database file may be
  kHalfReplaced,  // an import into its folder stopped part-way while it replaced the file
  // Its items; the message is the item's text as it stands. A value item may have two faults,
  // one of its form and one of its value, reported in this order.
  kPastEnd,     // the file had ended when one more item was wanted
  kEmptyItem,   // an empty name, or an empty value item (read as 0)
  kNotANumber,  // a value item that is not a number all through
  kOffScale,    // a value at or below 0 or at or above 10: a logarithm of the score is undefined
  kOutsideUsableScale,  // a value above 0 and below 10 but outside the usable scale
  // The database's counts; the message says what is wrong with them.
  kCounts,
  // A spreadsheet table's cell, row or whole; the message says what is wrong.
  kTable,
};

struct Fault {
  std::string file;  // as the user named it; empty when the fault is of no one file
  int line = 0;      // from 1; 0 for the whole file
  int column = 0;    // a table's cell or an item's number in its file, from 1; 0 when none
  FaultKind kind = FaultKind::kUnreadable;
  std::string message;
};

// The words of a kind of fault of a whole file: "File not found" for the three kinds of missing
// name, "Not a file", "File cannot be read", "File too large", "Half-replaced by an import that
// did not finish", "Input past end of file".
const char* FaultKindText(FaultKind kind);

// A name that is not there, whichever way.
bool IsMissingFile(FaultKind kind);

// A fault of a whole file as the loader's messages give it: "File not found: CLNORG.dat", with
// the message in brackets when there is one; the message alone for the counts.
std::string FileFaultReport(const Fault& fault);

// A fault of a table's cell or row: kind kTable, no file (the table is named when it is shown).
Fault TableFault(int line, int column, std::string message);

}  // namespace talvorx

#endif  // TALVORX_DB_FAULT_H_
