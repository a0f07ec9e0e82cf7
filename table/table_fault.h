// TableFault is one fault of a spreadsheet table being imported, at its line and cell, and how it
// is reported: "TABLE:LINE:COLUMN: error: message", as a compiler names a fault of a source file.
#ifndef TALVORX_TABLE_TABLE_FAULT_H_
#define TALVORX_TABLE_TABLE_FAULT_H_

#include <string>
#include <string_view>

namespace talvorx {

struct TableFault {
  int line = 0;    // the line of the table file, from 1; 0 for a fault of the whole table
  int column = 0;  // the cell's number in its row, from 1; 0 for a fault of the whole row
  std::string message;
};

// "TABLE:LINE:COLUMN: error: message", leaving out the column (and the line) when it is 0.
std::string TableFaultLine(std::string_view table, const TableFault& fault);

}  // namespace talvorx

#endif  // TALVORX_TABLE_TABLE_FAULT_H_
