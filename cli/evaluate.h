// The evaluate subcommand: a group database, a catalogue row or three files of the user's own,
// read as identify reads it, evaluated and written to standard output as text, csv or json.
#ifndef TALVORX_CLI_EVALUATE_H_
#define TALVORX_CLI_EVALUATE_H_

#include <cstdio>

#include "cli/options.h"
#include "edition/edition.h"

namespace talvorx {

// Writes the evaluation to out, a database that cannot be read to err. Returns 0; 1 when out
// could not be written (the caller, who knows what out is, says so); 2 when the database cannot
// be read.
int EvaluateDatabase(Edition edition, const CommandLine& command_line, std::FILE* out,
                     std::FILE* err);

}  // namespace talvorx

#endif  // TALVORX_CLI_EVALUATE_H_
