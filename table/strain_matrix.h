// The matrix of a lab's own strains: the percentage of each species' strains positive for each
// test, written as a table that import reads, so that a lab's confirmed strains become a
// database of its own.
#ifndef TALVORX_TABLE_STRAIN_MATRIX_H_
#define TALVORX_TABLE_STRAIN_MATRIX_H_

#include <string>
#include <vector>

#include "table/strain_table.h"
#include "table/table_export.h"

namespace talvorx {

// The percentage that positive strains of done make, in tenths, rounded half away from zero: 2
// of 3 give 667 (66.7 %), 1 of 16 gives 63. done is above 0.
int PositiveTenths(int positive, int done);

// A percentage in tenths in its shortest form: 667 gives "66.7", 1000 "100", 63 "6.3".
std::string TenthsText(int tenths);

// The faults of the test names that a table of format cannot hold, at their cells: in csv a
// semicolon, which import would take for the table's delimiter.
std::vector<Fault> MatrixFaults(const StrainTable& table, TableFormat format);

// The header "species", the test names and "#strains" (a note column for import), then a row
// for each species in table's order: its name, for each test the percentage of the strains
// that had it done that were positive (an empty cell where none had it done), and its number
// of strains. The names are guarded and quoted as export writes them.
std::string StrainMatrixTable(const StrainTable& table, TableFormat format);

}  // namespace talvorx

#endif  // TALVORX_TABLE_STRAIN_MATRIX_H_
