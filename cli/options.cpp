#include "cli/options.h"

#include <charconv>
#include <iterator>
#include <optional>
#include <string_view>

#include "db/catalogue.h"

namespace talvorx {

namespace {

enum class Option { kRow, kFiles, kFormat, kAccept, kAtypical, kJobs };

// The options of the two subcommands that take any.
struct OptionRule {
  std::string_view name;
  Option option;
  int arguments;
  bool for_identify;
  bool for_check;
};

constexpr OptionRule kOptions[] = {
    {"--row", Option::kRow, 1, true, true},
    {"--files", Option::kFiles, 3, true, true},
    {"--format", Option::kFormat, 1, true, false},
    {"--accept", Option::kAccept, 1, true, false},
    {"--atypical", Option::kAtypical, 1, true, false},
    {"--jobs", Option::kJobs, 1, true, false},
};

struct CommandWord {
  std::string_view name;
  Command command;
};

constexpr CommandWord kCommands[] = {
    {"--help", Command::kHelp},       {"-h", Command::kHelp},
    {"--version", Command::kVersion}, {"identify", Command::kIdentify},
    {"check", Command::kCheck},       {"catalogue", Command::kCatalogue},
};

const OptionRule* FindOption(std::string_view name) {
  for (const OptionRule& rule : kOptions) {
    if (rule.name == name) return &rule;
  }
  return nullptr;
}

// More threads than this only cost memory.
constexpr int kMostJobs = 256;

ParsedCommandLine Error(std::string message) { return ParsedCommandLine{{}, std::move(message)}; }

// A threshold: a plain decimal number, no blanks, within its bounds.
bool ParseThreshold(const std::string& text, double lowest, bool lowest_allowed, double highest,
                    bool highest_allowed, double* value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, *value, std::chars_format::fixed);
  if (error != std::errc() || stop != end) return false;
  const bool above = lowest_allowed ? *value >= lowest : *value > lowest;
  const bool below = highest_allowed ? *value <= highest : *value < highest;
  return above && below;
}

bool ParseRow(const std::string& text, int* row) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, *row);
  return error == std::errc() && stop == end && *row >= 1 && *row <= kCatalogueRows;
}

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  ParsedCommandLine parsed;
  CommandLine& line = parsed.command_line;
  if (args.empty()) return parsed;
  bool known = false;
  for (const CommandWord& rule : kCommands) {
    if (args[0] == rule.name) {
      line.command = rule.command;
      known = true;
    }
  }
  if (!known) {
    return Error(args[0].rfind('-', 0) == 0 ? "unknown option " + args[0]
                                            : "unknown command " + args[0]);
  }
  if (line.command == Command::kHelp || line.command == Command::kVersion ||
      line.command == Command::kCatalogue) {
    if (args.size() > 1) return Error("unexpected argument " + args[1]);
    return parsed;
  }
  const std::string command_name = args[0];
  // Which options were given, indexed by Option.
  bool given[std::size(kOptions)] = {};
  for (size_t k = 1; k < args.size(); ++k) {
    std::string arg = args[k];
    // --row=3 is --row 3; --files takes its three names only as three arguments.
    std::optional<std::string> attached;
    const size_t equals = arg.find('=');
    if (arg.rfind("--", 0) == 0 && equals != std::string::npos) {
      attached = arg.substr(equals + 1);
      arg.resize(equals);
    }
    const OptionRule* rule = FindOption(arg);
    if (rule == nullptr) {
      if (arg.size() > 1 && arg[0] == '-') return Error("unknown option " + arg);
      if (line.command != Command::kIdentify) return Error("unexpected argument " + arg);
      line.isolates.push_back(arg);
      continue;
    }
    const bool allowed = line.command == Command::kIdentify ? rule->for_identify : rule->for_check;
    if (!allowed) return Error(arg + " is not an option of " + command_name);
    bool& seen = given[static_cast<size_t>(rule->option)];
    if (seen) return Error(arg + " given twice");
    seen = true;
    if (attached && rule->arguments != 1) return Error(arg + " takes its three file names apart");
    // The option's arguments: the attached one, or those that follow it.
    std::vector<std::string> values;
    if (attached) {
      values.push_back(*attached);
    } else {
      if (args.size() - 1 - k < static_cast<size_t>(rule->arguments)) {
        return Error(arg + " needs " + (rule->arguments == 1 ? "an argument" : "three file names"));
      }
      values.assign(args.begin() + static_cast<long>(k) + 1,
                    args.begin() + static_cast<long>(k) + 1 + rule->arguments);
      k += static_cast<size_t>(rule->arguments);
    }
    switch (rule->option) {
      case Option::kRow:
        if (!ParseRow(values[0], &line.row)) {
          return Error("--row takes a catalogue row from 1 to 21, not " + values[0]);
        }
        break;
      case Option::kFiles:
        for (int f = 0; f < 3; ++f) line.files[f] = values[static_cast<size_t>(f)];
        break;
      case Option::kFormat:
        if (values[0] == "report") {
          line.format = OutputFormat::kReport;
        } else if (values[0] == "csv") {
          line.format = OutputFormat::kCsv;
        } else if (values[0] == "tsv") {
          line.format = OutputFormat::kTsv;
        } else if (values[0] == "json") {
          line.format = OutputFormat::kJson;
        } else {
          return Error("--format takes report, csv, tsv or json, not " + values[0]);
        }
        break;
      case Option::kAccept:
        if (!ParseThreshold(values[0], 0.0, false, 1.0, true, &line.thresholds.accept)) {
          return Error("--accept takes a score above 0 and at most 1, not " + values[0]);
        }
        break;
      case Option::kJobs: {
        const char* end = values[0].data() + values[0].size();
        const auto [stop, error] = std::from_chars(values[0].data(), end, line.jobs);
        if (error != std::errc() || stop != end || line.jobs < 1 || line.jobs > kMostJobs) {
          return Error("--jobs takes a number of threads from 1 to " + std::to_string(kMostJobs) +
                       ", not " + values[0]);
        }
        break;
      }
      case Option::kAtypical:
        if (!ParseThreshold(values[0], 0.0, true, 1.0, false, &line.thresholds.atypical)) {
          return Error("--atypical takes a typicality from 0 to below 1, not " + values[0]);
        }
        break;
    }
  }
  const bool has_files = given[static_cast<size_t>(Option::kFiles)];
  if (given[static_cast<size_t>(Option::kRow)] && has_files) {
    return Error("--row and --files exclude each other: give one of them");
  }
  if (!given[static_cast<size_t>(Option::kRow)] && !has_files) {
    return Error(command_name + " needs either --row N or --files ORG TES DAT");
  }
  if (has_files) line.row = 0;
  return parsed;
}

std::string UsageText(const std::string& program) {
  return "usage: " + program + "                  the interactive program\n" + "       " + program +
         " --help | -h      this text\n" + "       " + program + " --version\n" + "       " +
         program +
         " identify (--row N | --files ORG TES DAT) [--format report|csv|tsv|json] "
         "[ISOLATES...]\n" +
         "       " + program + " check (--row N | --files ORG TES DAT)\n" + "       " + program +
         " catalogue        the catalogue's rows and which are installed\n" +
         "\n"
         "  --row N                 catalogue row N, 1 to 21\n"
         "  --files ORG TES DAT     a database of your own: organism names, test names and\n"
         "                          probabilities\n"
         "  --format                report (the default), csv, tsv or json (one object a line)\n"
         "  ISOLATES                one isolate a line, STRAIN,RESULTS with one of + - 0 per\n"
         "                          test; standard input when absent or -; several files are\n"
         "                          read in order as one input\n";
}

}  // namespace talvorx
