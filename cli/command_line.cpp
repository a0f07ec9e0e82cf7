#include "cli/command_line.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <new>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "cli/check.h"
#include "cli/evaluate.h"
#include "cli/export.h"
#include "cli/identify.h"
#include "cli/import.h"
#include "cli/options.h"
#include "cli/tabulate.h"
#include "db/catalogue_listing.h"
#include "db/database_file.h"
#include "ident/log_weights.h"
#include "record/program_version.h"
#include "run/run_end.h"
#include "run/standard_streams.h"
#include "source/file_digest.h"
#include "table/prior_weights.h"
#include "table/table_fault.h"
#include "text/utf8.h"

namespace talvorx {

namespace {

// The end of --help: what the exit statuses mean.
constexpr const char* kExitStatusText =
    "\n"
    "Exit status:\n"
    "  0   success; identify: every isolate line read; check: no error found; serve: stopped\n"
    "      by Ctrl+C, SIGTERM or SIGHUP\n"
    "  1   identify: an isolate line was skipped; check: an error was found; import and\n"
    "      tabulate: the table has faults; standard output is closed, or cannot be written\n"
    "      (import: status 5); the dialogue's input ended\n"
    "  2   a database file, an isolate file or a table cannot be read, is missing or too short;\n"
    "      import: a file cannot be written or is there already; serve: its port is in use\n"
    "  3   an internal error\n"
    "  4   the dialogue ended well but some of its hardcopy could not be printed\n"
    "  5   import: the files were written; the summary could not be\n"
    "  64  the command line is not understood\n";

// Opens every isolate file before anything is written, so that a missing one costs no output.
// Returns the cause of the first that cannot be opened, naming it in *name.
const char* OpenIsolateFiles(const std::vector<std::string>& names,
                             std::vector<IsolateSource>* sources, std::string* failed) {
  for (const std::string& name : names.empty() ? std::vector<std::string>{"-"} : names) {
    if (name == "-") {
      sources->push_back(IsolateSource{"-", STDIN_FILENO, false, {}});
      continue;
    }
    // Any file that can be read as a stream will do, a pipe included; not a folder.
    struct stat status;
    const char* cause = nullptr;
    int fd = -1;
    // The words of a database file that cannot be read.
    if (stat(name.c_str(), &status) != 0) {
      cause = FaultKindText(errno == ENOENT || errno == ENOTDIR ? FaultKind::kNameNotFound
                                                                : FaultKind::kUnreadable);
    } else if (S_ISDIR(status.st_mode)) {
      cause = FaultKindText(FaultKind::kNotAFile);
    } else {
      fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) cause = FaultKindText(FaultKind::kUnreadable);
    }
    if (cause != nullptr) {
      *failed = name;
      return cause;
    }
    sources->push_back(IsolateSource{name, fd, true, {}});
  }
  return nullptr;
}

// Reads --prior's table for the database into context: its faults on stderr, each at its line.
// Returns the exit status when it cannot be used; none when it can (or none was given).
std::optional<int> ReadPrior(const std::string& program, const CommandLine& command_line,
                             const GroupDatabase& database, RecordContext* context) {
  if (command_line.prior.empty()) return std::nullopt;
  const FileContents contents = ReadDatabaseFile(command_line.prior);
  if (contents.fault) {
    std::fprintf(stderr, "%s: %s: %s\n", program.c_str(), FaultKindText(contents.fault->kind),
                 SafeText(command_line.prior).c_str());
    return ToInt(ExitStatus::kDatabaseFile);
  }
  const SpeciesPrior prior = ReadSpeciesPrior(contents.bytes, database, command_line.prior_default);
  if (!prior.faults.empty()) {
    for (const Fault& fault : prior.faults) {
      std::fprintf(stderr, "%s\n", SafeText(TableFaultLine(command_line.prior, fault)).c_str());
    }
    return ToInt(ExitStatus::kFailure);
  }
  context->prior_file = command_line.prior;
  context->prior_sha256 = Sha256Hex(contents.bytes).value_or("");
  context->prior_log_weights = LogWeights(prior.weights);
  return std::nullopt;
}

int Identify(Edition edition, const CommandLine& command_line) {
  const std::string program = ProgramName(edition);
  OpenedDatabase opened;
  // Only json records name the files' digests.
  const bool with_digests = command_line.format == OutputFormat::kJson;
  if (auto fault = OpenDatabase(ChosenDatabase(command_line), edition, with_digests, &opened)) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), fault->c_str());
    return ToInt(ExitStatus::kDatabaseFile);
  }
  std::vector<IsolateSource> sources;
  std::string failed;
  const char* cause = OpenIsolateFiles(command_line.isolates, &sources, &failed);
  IsolateInput input(std::move(sources));
  if (cause != nullptr) {
    std::fprintf(stderr, "%s: %s: %s\n", program.c_str(), cause, SafeText(failed).c_str());
    return ToInt(ExitStatus::kDatabaseFile);
  }
  RecordContext context;
  context.thresholds = command_line.thresholds;
  context.program = program + " " + ProgramVersion();
  context.row = opened.choice.row;
  if (context.row == 0) context.files = opened.choice.files;
  context.sha256 = opened.sha256;
  context.next_tests = command_line.next_tests;
  if (const std::optional<int> status =
          ReadPrior(program, command_line, opened.database, &context)) {
    return *status;
  }
  return IdentifyIsolates(opened.database, edition, command_line.format, context, input, stdout,
                          stderr, command_line.jobs);
}

int RunCommand(Edition edition, const CommandLine& command_line) {
  const std::string program = ProgramName(edition);
  switch (command_line.command) {
    case Command::kHelp: {
      const std::string help = UsageText(program) + kExitStatusText +
                               "\nCatalogue files are looked for in these folders, in order:\n" +
                               CatalogueFolderLines("  ");
      std::fwrite(help.data(), 1, help.size(), stdout);
      return ToInt(ExitStatus::kSuccess);
    }
    case Command::kVersion:
      std::printf("%s %s\n", program.c_str(), ProgramVersion());
      return ToInt(ExitStatus::kSuccess);
    case Command::kIdentify:
      return Identify(edition, command_line);
    case Command::kCheck:
      return CheckDatabase(edition, command_line, stdout, stderr);
    case Command::kCatalogue: {
      const std::string listing = CatalogueListing();
      std::fwrite(listing.data(), 1, listing.size(), stdout);
      return ToInt(ExitStatus::kSuccess);
    }
    case Command::kImport:
      return ImportTable(edition, command_line, stdout, stderr);
    case Command::kExport:
      return ExportDatabase(edition, command_line, stdout, stderr);
    case Command::kEvaluate:
      return EvaluateDatabase(edition, command_line, stdout, stderr);
    case Command::kTabulate:
      return TabulateStrains(edition, command_line, stdout, stderr);
    case Command::kDialogue:
      break;
  }
  return ToInt(ExitStatus::kUsage);
}

}  // namespace

int RunCommandLine(Edition edition, const std::vector<std::string>& args) {
  const std::string program = ProgramName(edition);
  const ParsedCommandLine parsed = ParseCommandLine(args);
  if (!parsed.error.empty()) {
    // The error quotes what the user typed: the terminal sees no control character of it.
    std::fprintf(stderr, "%s: %s\n%s", program.c_str(), SafeText(parsed.error).c_str(),
                 UsageText(program).c_str());
    return ToInt(ExitStatus::kUsage);
  }
  // A fault of the program ends the command as it ends the dialogue; output that could not be
  // written is a failure whatever the command.
  RunEnd fault;
  int status = 0;
  try {
    const std::vector<std::string>& isolates = parsed.command_line.isolates;
    const bool reads_input =
        parsed.command_line.command == Command::kIdentify &&
        (isolates.empty() || std::find(isolates.begin(), isolates.end(), "-") != isolates.end());
    RefuseClosedStreams(reads_input);
    status = RunCommand(edition, parsed.command_line);
  } catch (const RunEnd& end) {
    fault = end;
  } catch (const std::bad_alloc&) {
    fault = InternalErrorEnd("out of memory");
  } catch (const std::exception& error) {
    fault = InternalErrorEnd(std::string("internal error: ") + error.what());
  }
  if (!fault.message.empty()) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\n", program.c_str(), SafeText(fault.message).c_str());
    return fault.exit_status;
  }
  // An import that could not write its summary has said so already, with a status of its own.
  if (status != ToInt(ExitStatus::kSummaryLost) &&
      (std::fflush(stdout) != 0 || std::ferror(stdout))) {
    std::fprintf(stderr, "%s: cannot write to standard output\n", program.c_str());
    return ToInt(ExitStatus::kFailure);
  }
  return status;
}

}  // namespace talvorx
