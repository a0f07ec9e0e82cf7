#include "cli/command_line.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <new>
#include <stdexcept>

#include "cli/check.h"
#include "cli/database_source.h"
#include "cli/export.h"
#include "cli/identify.h"
#include "cli/import.h"
#include "cli/options.h"
#include "run/run_end.h"

namespace talvorx {

namespace {

int Identify(Edition edition, const CommandLine& command_line) {
  const std::string program = ProgramName(edition);
  GroupDatabase database;
  if (auto fault = LoadNamedDatabase(command_line, edition, &database)) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), fault->c_str());
    return ToInt(ExitStatus::kDatabaseFile);
  }
  int status = 0;
  if (command_line.isolates == "-") {
    status =
        IdentifyIsolates(database, edition, command_line.format, std::cin, "-", stdout, stderr);
  } else {
    // Any file that can be read as a stream will do, a pipe included; not a folder.
    std::error_code error;
    const std::filesystem::file_status file = std::filesystem::status(command_line.isolates, error);
    const char* cause = nullptr;
    std::ifstream in;
    if (file.type() == std::filesystem::file_type::not_found) {
      cause = "File not found";
    } else if (file.type() == std::filesystem::file_type::directory) {
      cause = "Not a file";
    } else {
      in.open(command_line.isolates, std::ios::binary);
      if (!in) cause = "File cannot be read";
    }
    if (cause != nullptr) {
      std::fprintf(stderr, "%s: %s: %s\n", program.c_str(), cause, command_line.isolates.c_str());
      return ToInt(ExitStatus::kDatabaseFile);
    }
    status = IdentifyIsolates(database, edition, command_line.format, in, command_line.isolates,
                              stdout, stderr);
  }
  return status;
}

int RunCommand(Edition edition, const CommandLine& command_line) {
  const std::string program = ProgramName(edition);
  switch (command_line.command) {
    case Command::kHelp:
      std::fputs(UsageText(program).c_str(), stdout);
      return ToInt(ExitStatus::kSuccess);
    case Command::kVersion:
      std::printf("%s %s\n", program.c_str(), TALVORX_VERSION);
      return ToInt(ExitStatus::kSuccess);
    case Command::kIdentify:
      return Identify(edition, command_line);
    case Command::kCheck:
      return CheckDatabase(edition, command_line, stdout, stderr);
    case Command::kImport:
      return ImportTable(edition, command_line, stdout, stderr);
    case Command::kExport:
      return ExportDatabase(edition, command_line, stdout, stderr);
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
    std::fprintf(stderr, "%s: %s\n%s", program.c_str(), parsed.error.c_str(),
                 UsageText(program).c_str());
    return ToInt(ExitStatus::kUsage);
  }
  // A fault of the program ends the command as it ends the dialogue; output that could not be
  // written is a failure whatever the command.
  RunEnd fault;
  int status = 0;
  try {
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
    std::fprintf(stderr, "%s: %s\n", program.c_str(), fault.message.c_str());
    return fault.exit_status;
  }
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "%s: cannot write to standard output\n", program.c_str());
    return ToInt(ExitStatus::kFailure);
  }
  return status;
}

}  // namespace talvorx
