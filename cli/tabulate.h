// The tabulate subcommand: a table of a lab's own strains, one a row with its results, becomes
// the matrix of each species' percentages positive, written to standard output as a table that
// import reads. Nothing is written unless the whole table is good.
#ifndef TALVORX_CLI_TABULATE_H_
#define TALVORX_CLI_TABULATE_H_

#include <cstdio>

#include "cli/options.h"
#include "edition/edition.h"

namespace talvorx {

// Writes the matrix to out, every fault of the table and a refusal to err. Returns 0; 1 for
// faults in the table, or when out could not be written (the caller, who knows what out is,
// says so); 2 when the table cannot be read.
int TabulateStrains(Edition edition, const CommandLine& command_line, std::FILE* out,
                    std::FILE* err);

}  // namespace talvorx

#endif  // TALVORX_CLI_TABULATE_H_
