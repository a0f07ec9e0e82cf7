#include "table/table_fault.h"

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

}  // namespace talvorx
