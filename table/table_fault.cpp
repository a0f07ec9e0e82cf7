/*
 * Prints a table's faults as compiler-style lines and puts them in file order.
 */
#include "table/table_fault.h"

#include <algorithm>
#include <climits>

namespace talvorx {

std::string TableFaultLine(std::string_view table, const Fault& fault) {
  std::string line(table);
  if (fault.line > 0) {
    line += ':';
    line += std::to_string(fault.line);
    if (fault.column > 0) {
      line += ':';
      line += std::to_string(fault.column);
    }
  }
  line += ": error: ";
  line += fault.message;
  return line;
}

void SortTableFaults(std::vector<Fault>* faults) {
  std::stable_sort(faults->begin(), faults->end(), [](const Fault& a, const Fault& b) {
    const int a_line = a.line == 0 ? INT_MAX : a.line;
    const int b_line = b.line == 0 ? INT_MAX : b.line;
    return a_line != b_line ? a_line < b_line : a.column < b.column;
  });
}

}  // namespace talvorx
