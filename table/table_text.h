// TableText is a spreadsheet table saved as CSV or TSV, split into records of cells, each with
// the line of the file it starts on, so that every fault can be named at its line and cell.
#ifndef TALVORX_TABLE_TABLE_TEXT_H_
#define TALVORX_TABLE_TABLE_TEXT_H_

#include <string>
#include <string_view>
#include <vector>

#include "table/table_fault.h"

namespace talvorx {

struct TableCell {
  std::string text;    // unquoted and trimmed of spaces and tabs
  int line = 0;        // the line the cell starts on
  bool closed = true;  // false for a quoted cell that is never closed: the rest of the text
};

struct TableRecord {
  int line = 0;  // the line the record starts on
  std::vector<TableCell> cells;
};

struct TableText {
  char delimiter = ',';
  std::vector<TableRecord> records;  // every record, empty lines included
  std::vector<Fault> faults;         // the text's own: encoding and quoting
};

// How the text is read:
// - UTF-8, a byte order mark at the start left out. Text that is not valid UTF-8 is one fault at
//   the first line that is not, and nothing is read.
// - Lines end in LF, CR LF or a CR alone.
// - The delimiter is a tab if the header line (the first record that is neither empty nor a
//   note) read with tabs holds more than one cell, else a semicolon if it holds more than one
//   read with semicolons, else a comma. A tab in a cell that is quoted when so read is none.
// - RFC 4180 quoting: a cell that starts with a double quote (after blanks) runs to the closing
//   quote, "" standing for one quote; it may hold delimiters and line ends. Only blanks may
//   follow the closing quote. A quote inside an unquoted cell is an ordinary character.
// - Blanks are spaces, and tabs unless the tab is the delimiter: they may stand before the
//   opening quote and after the closing quote of a quoted cell.
// - Every cell's text, quoted or not, loses the spaces and tabs at both its ends, whatever the
//   delimiter: a quoted " x " gives x, and so does a quoted tab, x, tab in a table of tabs.
TableText ReadTableText(std::string_view bytes);

// A record whose cells are all empty.
bool IsEmptyRecord(const TableRecord& record);
// A record of the user's notes: its first cell starts with "#".
bool IsNoteRecord(const TableRecord& record);

}  // namespace talvorx

#endif  // TALVORX_TABLE_TABLE_TEXT_H_
