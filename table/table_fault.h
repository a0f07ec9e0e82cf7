// How a fault of a spreadsheet table being imported is reported: "TABLE:LINE:COLUMN: error:
// message", as a compiler names a fault of a source file. The faults are Faults of kind kTable.
#ifndef TALVORX_TABLE_TABLE_FAULT_H_
#define TALVORX_TABLE_TABLE_FAULT_H_

#include <string>
#include <string_view>
#include <vector>

#include "db/fault.h"

namespace talvorx {

// "TABLE:LINE:COLUMN: error: message", leaving out the column (and the line) when it is 0.
std::string TableFaultLine(std::string_view table, const Fault& fault);

// Puts faults in the order of the table, by line and column, the faults of the whole table (line
// 0) last; faults of one cell keep their order.
void SortTableFaults(std::vector<Fault>* faults);

}  // namespace talvorx

#endif  // TALVORX_TABLE_TABLE_FAULT_H_
