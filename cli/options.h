// The command line of both programs: which subcommand runs, the database it reads (a catalogue
// row or three files of the user's own), the output format and the isolate file, for import the
// table, where its database goes and how its cells are read, and for evaluate its self-test.
#ifndef TALVORX_CLI_OPTIONS_H_
#define TALVORX_CLI_OPTIONS_H_

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ident/verdict.h"
#include "record/evaluation_writers.h"
#include "record/output_format.h"
#include "source/database_source.h"
#include "table/database_table.h"
#include "table/table_export.h"

namespace talvorx {

enum class Command {
  kDialogue,
  kHelp,
  kVersion,
  kIdentify,
  kCheck,
  kImport,
  kExport,
  kCatalogue,
  kEvaluate,
  kTabulate
};

struct CommandLine {
  Command command = Command::kDialogue;
  int row = 0;                       // --row N, 1..21; 0 when --files was given
  std::array<std::string, 3> files;  // --files ORG TES DAT
  OutputFormat format = OutputFormat::kReport;
  VerdictThresholds thresholds;         // --accept P, --atypical T
  int jobs = 1;                         // --jobs N: threads that score
  int next_tests = 0;                   // --next N, 1..50; 0 when not given
  std::string prior;                    // --prior FILE; empty when not given
  std::optional<double> prior_default;  // --prior-default W
  // The isolate files, read in order as one input; "-" is standard input, as is an empty list.
  std::vector<std::string> isolates;
  TableFormat table_format = TableFormat::kCsv;  // export's and tabulate's --format
  std::string strains;                           // tabulate's STRAINS

  // evaluate
  EvaluationFormat evaluation_format = EvaluationFormat::kText;  // its --format
  int64_t samples = 1000;                                        // --samples N a species
  uint64_t seed = 1;                                             // --seed S

  // import
  std::string table;         // TABLE
  std::string out_prefix;    // --out PREFIX; empty when --row was given
  std::string folder = ".";  // --dir DIR, where --row writes
  // --code SYMBOL=PERCENT, in order, the percentage as hundredths of the scale
  std::vector<std::pair<std::string, int>> codes;
  // --bounds PERCENT as hundredths of the scale
  int bound = kDefaultBoundHundredths;
  std::optional<int> missing;  // --missing PERCENT as hundredths of the scale
  bool force = false;          // --force
};

// The database --row or --files names.
inline DatabaseChoice ChosenDatabase(const CommandLine& command_line) {
  return DatabaseChoice{command_line.row, command_line.files};
}

struct ParsedCommandLine {
  CommandLine command_line;
  std::string error;  // one line saying what is wrong; empty when the line was understood
};

// args are the arguments after the program name.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

// The usage text, several lines each ending in "\n", for the program named program.
std::string UsageText(const std::string& program);

}  // namespace talvorx

#endif  // TALVORX_CLI_OPTIONS_H_
