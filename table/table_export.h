// A group database as a spreadsheet table, the form import reads: a header ("species", then the
// test names) and a row of percentages for each species, as CSV (RFC 4180, CR LF) or TSV (LF).
#ifndef TALVORX_TABLE_TABLE_EXPORT_H_
#define TALVORX_TABLE_TABLE_EXPORT_H_

#include <string>
#include <string_view>

#include "db/group_database.h"

namespace talvorx {

enum class TableFormat { kCsv, kTsv };

// The percentage a value of the scale stands for, in decimal: the shortest digits that read back
// to the same single-precision value, with the decimal point moved one place to the right. 9.55
// gives "95.5", 0.01 gives "0.1", 10 gives "100". No binary product is formed.
std::string PercentText(float value);

// Between the cells of a table of format, and after its lines: "," and CR LF for csv, a tab and
// LF for tsv.
char TableDelimiter(TableFormat format);
const char* TableLineEnd(TableFormat format);

// A name as a cell of a table of format: guarded as GuardedName guards it, then in quotes when
// it holds the delimiter, a quote or a line end, or starts or ends with a blank.
std::string NameCell(std::string_view name, TableFormat format);

// The table of database. Its names are guarded as GuardedName guards them, so that import reads
// them back; its test names lose the blanks they were padded with.
std::string ExportTable(const GroupDatabase& database, TableFormat format);

}  // namespace talvorx

#endif  // TALVORX_TABLE_TABLE_EXPORT_H_
