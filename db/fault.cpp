/*
 * Puts a Fault into words, building the report of a whole file on the words of its kind, and makes
 * the faults of a table; the three kinds worded "File not found" are the ones IsMissingFile
 * accepts, so the two lists must change together.
 */
#include "db/fault.h"

#include <utility>

namespace talvorx {

const char* FaultKindText(FaultKind kind) {
  switch (kind) {
    case FaultKind::kNameNotFound:
    case FaultKind::kPathNotFound:
    case FaultKind::kInvalidName:
      return "File not found";
    case FaultKind::kNotAFile:
      return "Not a file";
    case FaultKind::kUnreadable:
      return "File cannot be read";
    case FaultKind::kTooLarge:
      return "File too large";
    case FaultKind::kHalfReplaced:
      return "Half-replaced by an import that did not finish";
    case FaultKind::kPastEnd:
      return "Input past end of file";
    case FaultKind::kEmptyItem:
      return "Empty item";
    case FaultKind::kNotANumber:
      return "Not a number";
    case FaultKind::kOffScale:
      return "Value off the scale";
    case FaultKind::kOutsideUsableScale:
      return "Value outside the usable scale";
    case FaultKind::kCounts:
      return "Wrong counts";
    case FaultKind::kTable:
      return "Fault in the table";
  }
  // Reached only by a value outside the enumeration, as the switch names each kind; without a
  // default label a compiler can warn of a kind left out.
  return "File cannot be read";
}

bool IsMissingFile(FaultKind kind) {
  return kind == FaultKind::kNameNotFound || kind == FaultKind::kPathNotFound ||
         kind == FaultKind::kInvalidName;
}

std::string FileFaultReport(const Fault& fault) {
  if (fault.kind == FaultKind::kCounts) return fault.message;
  // kTooLarge with file a.dat and message m gives "File too large: a.dat (m)"; an empty part is
  // dropped with its punctuation.
  std::string report = FaultKindText(fault.kind);
  if (!fault.file.empty()) report += ": " + fault.file;
  if (!fault.message.empty()) report += " (" + fault.message + ")";
  return report;
}

Fault TableFault(int line, int column, std::string message) {
  Fault fault;
  fault.line = line;
  fault.column = column;
  fault.kind = FaultKind::kTable;
  fault.message = std::move(message);
  return fault;
}

}  // namespace talvorx
