/*
 * Turns the program's arguments into a CommandLine or one line saying what is wrong, and writes
 * the usage text. The first argument picks the subcommand; TakeOption then reads the rest in turn,
 * looks each up in kOptions and hands its values to SetOption, while what is no option goes to
 * TakeOperand. The setters write straight into the CommandLine and return an empty string for
 * success; the first other string ends the reading, and Error gives it back with blank settings.
 * CheckTogether runs last, since which options go together can be judged only when the whole line
 * has been read.
 */
#include "cli/options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string_view>

#include "db/catalogue.h"
#include "table/cell_value.h"
#include "table/prior_weights.h"

namespace talvorx {

namespace {

// The values double as indices into GivenOptions::given, which has as many places as kOptions has
// rows. An enumerator therefore needs its row in kOptions, or the index could run past the end.
enum class Option {
  kRow,
  kFiles,
  kFormat,
  kOut,
  kDir,
  kCode,
  kBounds,
  kMissing,
  kForce,
  kAccept,
  kAtypical,
  kJobs,
  kSamples,
  kSeed,
  kNext,
  kPrior,
  kPriorDefault,
};

// The subcommands an option belongs to, as bits.
constexpr unsigned Bit(Command command) { return 1u << static_cast<unsigned>(command); }
// A bit stands at the place of its enumerator: kIdentify has the value 3, so its bit is 1u << 3,
// or 8.
constexpr unsigned kIdentifyBit = Bit(Command::kIdentify);
constexpr unsigned kCheckBit = Bit(Command::kCheck);
constexpr unsigned kImportBit = Bit(Command::kImport);
constexpr unsigned kExportBit = Bit(Command::kExport);
constexpr unsigned kEvaluateBit = Bit(Command::kEvaluate);
constexpr unsigned kTabulateBit = Bit(Command::kTabulate);

// What TakeOption must know of an option before its values are looked at.
struct OptionRule {
  std::string_view name;
  Option option;
  // How many values the option takes: 0, 1 or 3 in the table below. An option that takes exactly 1
  // accepts it after "=" as well.
  int arguments;
  // The bits of the subcommands that allow the option, joined by |. The mask of --row lacks the
  // bit of kTabulate, so "tabulate s.csv --row=1" is refused.
  unsigned commands;
  // False makes a second use an error. It is true for --code, whose pairs add up in
  // CommandLine::codes, where a second value of another option would replace the first.
  bool repeatable;
};

// A new option needs a row here, an enumerator in Option and a case in SetOption. The usage text
// is written by hand and does not follow from this table.
constexpr OptionRule kOptions[] = {
    {"--row", Option::kRow, 1, kIdentifyBit | kCheckBit | kImportBit | kExportBit | kEvaluateBit,
     false},
    {"--files", Option::kFiles, 3, kIdentifyBit | kCheckBit | kExportBit | kEvaluateBit, false},
    {"--format", Option::kFormat, 1, kIdentifyBit | kExportBit | kEvaluateBit | kTabulateBit,
     false},
    {"--out", Option::kOut, 1, kImportBit, false},
    {"--dir", Option::kDir, 1, kImportBit, false},
    {"--code", Option::kCode, 1, kImportBit, true},
    {"--bounds", Option::kBounds, 1, kImportBit, false},
    {"--missing", Option::kMissing, 1, kImportBit, false},
    {"--force", Option::kForce, 0, kImportBit, false},
    {"--accept", Option::kAccept, 1, kIdentifyBit | kEvaluateBit, false},
    {"--atypical", Option::kAtypical, 1, kIdentifyBit | kEvaluateBit, false},
    {"--jobs", Option::kJobs, 1, kIdentifyBit | kEvaluateBit, false},
    {"--samples", Option::kSamples, 1, kEvaluateBit, false},
    {"--seed", Option::kSeed, 1, kEvaluateBit, false},
    {"--next", Option::kNext, 1, kIdentifyBit, false},
    {"--prior", Option::kPrior, 1, kIdentifyBit, false},
    {"--prior-default", Option::kPriorDefault, 1, kIdentifyBit, false},
};

struct CommandWord {
  std::string_view name;
  Command command;
};

// kDialogue has no word here: it is the default of CommandLine and stays when there are no
// arguments. The words with dashes are understood as the first argument only, so "identify --help"
// ends as an unknown option.
constexpr CommandWord kCommands[] = {
    {"--help", Command::kHelp},       {"-h", Command::kHelp},
    {"--version", Command::kVersion}, {"identify", Command::kIdentify},
    {"check", Command::kCheck},       {"import", Command::kImport},
    {"export", Command::kExport},     {"catalogue", Command::kCatalogue},
    {"evaluate", Command::kEvaluate}, {"tabulate", Command::kTabulate},
};

// Compares whole names, so an abbreviation such as --form is not found. The pointer leads into the
// static table and needs no freeing; null sends the argument on to TakeOperand.
const OptionRule* FindOption(std::string_view name) {
  for (const OptionRule& rule : kOptions) {
    if (rule.name == name) return &rule;
  }
  return nullptr;
}

// Starts from a fresh CommandLine, so nothing the setters wrote before the fault reaches the
// caller.
ParsedCommandLine Error(std::string message) { return ParsedCommandLine{{}, std::move(message)}; }

// May leave a number outside the range in *row when it returns false; the caller then reports the
// fault and the settings are dropped.
bool ParseRow(const std::string& text, int* row) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, *row);
  // stop == end refuses trailing text such as "3x", and std::from_chars itself takes neither
  // leading blanks nor a plus sign. Empty text fails with an error code.
  return error == std::errc() && stop == end && *row >= 1 && *row <= kCatalogueRows;
}

// A percentage with a decimal point, from lowest to highest, as hundredths of the scale.
bool ParsePercentOption(std::string_view text, double lowest, double highest, int* hundredths) {
  const std::optional<Percentage> percentage = ParsePercentage(text, false);
  if (!percentage || !WithinPercentRange(*percentage)) return false;
  // The added 0 keeps a digit after the point even when the fraction is empty, and does not change
  // the value otherwise: 80 and 5 give "80.50".
  const std::string digits = percentage->whole + "." + percentage->fraction + "0";
  const double value = (percentage->negative ? -1 : 1) * std::strtod(digits.c_str(), nullptr);
  // The bounds are held against the number as typed, before it is turned into hundredths, so 0.04
  // fails a lowest of 0.1 however it would round. *hundredths is written only after this test;
  // 80.5 becomes 805.
  if (value < lowest || value > highest) return false;
  *hundredths = ScaleHundredths(*percentage);
  return true;
}

// --code SYMBOL=PERCENT; the symbol is what stands before the last "=".
std::string ParseCode(const std::string& text, CommandLine* line) {
  const size_t equals = text.rfind('=');
  int hundredths = 0;
  // The test for npos comes first, so substr is asked for a symbol only when there is an "=" to
  // end it.
  if (equals == std::string::npos || CodeKey(text.substr(0, equals)).empty()) {
    return "--code takes SYMBOL=PERCENT, not " + text;
  }
  const std::string symbol = text.substr(0, equals);
  // A cell of the table holds a percentage or a code, so a symbol that itself reads as a number
  // would have two meanings.
  if (ParsePercentage(symbol, true)) {
    return "--code takes a symbol that is not a number, not " + symbol;
  }
  // With "=" as the last character, equals + 1 is the length of the text, which substr still
  // allows: it yields an empty percentage, not an exception.
  if (!ParsePercentOption(std::string_view(text).substr(equals + 1), 0, 100, &hundredths)) {
    return "--code takes a percentage from 0 to 100, not " + text.substr(equals + 1);
  }
  // The symbol is kept as typed, not as its CodeKey, and a repeated symbol is appended again, so
  // the list holds the pairs in the order given.
  line->codes.emplace_back(symbol, hundredths);
  return "";
}

// export's formats by name, in the order the usage lists them.
struct TableFormatName {
  std::string_view name;
  TableFormat format;
};
// NameChoices, NamesInWords and FindFormat are templates that rely on the members name and format,
// so they serve this table as well as kOutputFormatNames and kEvaluationFormatNames.
constexpr TableFormatName kTableFormatNames[] = {
    {"csv", TableFormat::kCsv},
    {"tsv", TableFormat::kTsv},
};

// The names of a table of formats as the usage offers them: "csv|tsv".
template <typename Names>
std::string NameChoices(const Names& names) {
  std::string choices;
  for (const auto& entry : names) {
    if (!choices.empty()) choices += '|';
    choices += entry.name;
  }
  return choices;
}

// The same as a message says them: "report, csv, tsv or json".
template <typename Names>
std::string NamesInWords(const Names& names) {
  std::string words;
  for (size_t k = 0; k < std::size(names); ++k) {
    // The last name is joined by " or " and those between by a comma: four names give "report,
    // csv, tsv or json", two give "csv or tsv", and a single one would stand alone.
    if (k > 0) words += k + 1 == std::size(names) ? " or " : ", ";
    words += names[k].name;
  }
  return words;
}

// Sets *format to the format named name; false when names holds none of that name.
template <typename Names, typename Format>
bool FindFormat(const Names& names, std::string_view name, Format* format) {
  // The comparison is exact, so "CSV" is not csv. When nothing matches, *format keeps the value it
  // had.
  for (const auto& entry : names) {
    if (entry.name == name) {
      *format = entry.format;
      return true;
    }
  }
  return false;
}

// More threads than this only cost memory.
constexpr int kMostJobs = 256;

// How the text of a threshold reads.
enum class ThresholdRead {
  kTaken,
  kRefused,   // no number, blanks or more after it, not a number at all, or out of bounds
  kTooSmall,  // a number above 0 so small that a double holds it only as 0
};

// A threshold: a decimal number, in plain or scientific notation as the records write a
// typicality ("0.001", "5.2e-05"), no blanks, within its bounds.
ThresholdRead ParseThreshold(const std::string& text, double lowest, bool lowest_allowed,
                             double highest, bool highest_allowed, double* value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, *value, std::chars_format::general);
  // Catches what is read only in part: "0.9x" stops at the x, "1e" at the e, and "0x1p-3" after
  // its first 0, because this format knows no hexadecimal. A leading blank or plus sign stops the
  // reading at once.
  if (stop != end) return ThresholdRead::kRefused;
  // std::from_chars leaves *value alone in this case and does not say which end was passed, so the
  // text is read a second time.
  if (error == std::errc::result_out_of_range) {
    // Too large or too small for a double: the C library's reading, infinity for the one and 0
    // of the number's sign for the other, tells them apart.
    const double read = std::strtod(text.c_str(), nullptr);
    // "3.4e-900" reads as 0 and is too small; "1e400" reads as infinity and "-1e-900" as a
    // negative zero, and both are refused as out of bounds.
    return read == 0.0 && !std::signbit(read) ? ThresholdRead::kTooSmall : ThresholdRead::kRefused;
  }
  // Text that is no number at all has mostly been refused above, since nothing of it was read;
  // empty text gets this far because its start is also its end.
  if (error != std::errc()) return ThresholdRead::kRefused;
  // "inf" and "nan" are words std::from_chars accepts, and they fall here: infinity is above the
  // highest bound, and a comparison with NaN is false, so neither can be taken.
  const bool above = lowest_allowed ? *value >= lowest : *value > lowest;
  const bool below = highest_allowed ? *value <= highest : *value < highest;
  return above && below ? ThresholdRead::kTaken : ThresholdRead::kRefused;
}

// Sets *threshold from value, or says what is wrong with it: option takes what it is (`a score
// above 0 and at most 1`) between lowest and highest.
std::string SetThreshold(std::string_view option, std::string_view what, const std::string& value,
                         double lowest, bool lowest_allowed, double highest, bool highest_allowed,
                         double* threshold) {
  // Read into a local first, so *threshold changes only when the value is taken.
  double read = 0.0;
  switch (ParseThreshold(value, lowest, lowest_allowed, highest, highest_allowed, &read)) {
    case ThresholdRead::kTaken:
      *threshold = read;
      return "";
    case ThresholdRead::kTooSmall:
      // A message of its own, because "3.4e-900" is above 0 as typed and the plain range would
      // seem to allow it. It is refused for --atypical too, although 0 is in range there, so that
      // a value is not silently turned into 0.
      return std::string(option) + " takes " + std::string(what) +
             ", in decimal or scientific notation, not " + value + ", which reads as 0";
    case ThresholdRead::kRefused:
      break;
  }
  return std::string(option) + " takes " + std::string(what) + ", not " + value;
}

// The formats of identify, evaluate and the two table commands are three types in three fields,
// and the command decides which field is set; the other two keep their defaults.
std::string SetFormat(Command command, const std::string& value, CommandLine* line) {
  // The command must be known by now, which holds because it is the first argument. The last
  // branch is left to identify: kOptions gives --format to no other command than those named here
  // and identify.
  if (command == Command::kEvaluate) {
    if (!FindFormat(kEvaluationFormatNames, value, &line->evaluation_format)) {
      return "--format takes " + NamesInWords(kEvaluationFormatNames) + ", not " + value;
    }
  } else if (command == Command::kExport || command == Command::kTabulate) {
    if (!FindFormat(kTableFormatNames, value, &line->table_format)) {
      return "--format takes " + NamesInWords(kTableFormatNames) + ", not " + value;
    }
  } else if (!FindFormat(kOutputFormatNames, value, &line->format)) {
    return "--format takes " + NamesInWords(kOutputFormatNames) + ", not " + value;
  }
  return "";
}

// Reads into the field itself and checks afterwards: 256 is taken, while 257 is written but then
// refused.
std::string SetJobs(const std::string& value, CommandLine* line) {
  const char* end = value.data() + value.size();
  const auto [stop, error] = std::from_chars(value.data(), end, line->jobs);
  // A number too large for an int is reported by the error code and so is refused like any other
  // bad value, with no wrapping round.
  if (error != std::errc() || stop != end || line->jobs < 1 || line->jobs > kMostJobs) {
    return "--jobs takes a number of threads from 1 to " + std::to_string(kMostJobs) + ", not " +
           value;
  }
  return "";
}

// The most isolates a species the self-test draws.
constexpr int64_t kMostSamples = 1000000;

std::string SetSamples(const std::string& value, CommandLine* line) {
  const char* end = value.data() + value.size();
  const auto [stop, error] = std::from_chars(value.data(), end, line->samples);
  // The same checks as for --jobs, on a 64-bit count: 1000000 is the last value taken.
  if (error != std::errc() || stop != end || line->samples < 1 || line->samples > kMostSamples) {
    return "--samples takes a number of isolates a species from 1 to " +
           std::to_string(kMostSamples) + ", not " + value;
  }
  return "";
}

// No range is tested because the field is an unsigned 64-bit integer whose whole range is allowed.
// std::from_chars takes no minus sign for such a type, so "-1" is refused and not wrapped, and
// 18446744073709551616 fails as out of range.
std::string SetSeed(const std::string& value, CommandLine* line) {
  const char* end = value.data() + value.size();
  const auto [stop, error] = std::from_chars(value.data(), end, line->seed);
  if (error != std::errc() || stop != end) {
    return "--seed takes a whole number from 0 to 18446744073709551615, not " + value;
  }
  return "";
}

// The most next tests an isolate names.
constexpr int kMostNextTests = 50;

std::string SetNextTests(const std::string& value, CommandLine* line) {
  const char* end = value.data() + value.size();
  const auto [stop, error] = std::from_chars(value.data(), end, line->next_tests);
  // 0 is refused since next_tests == 0 already means that the option was not given.
  if (error != std::errc() || stop != end || line->next_tests < 1 ||
      line->next_tests > kMostNextTests) {
    return "--next takes a number of tests from 1 to " + std::to_string(kMostNextTests) + ", not " +
           value;
  }
  return "";
}

std::string SetMissing(const std::string& value, CommandLine* line) {
  // A local is needed because the field is an optional: it stays empty without the option, and
  // "--missing 0" fills it with 0, which is a different thing.
  int hundredths = 0;
  if (!ParsePercentOption(value, 0, 100, &hundredths)) {
    return "--missing takes a percentage from 0 to 100, not " + value;
  }
  line->missing = hundredths;
  return "";
}

// Sets the option from its arguments; returns what is wrong with them.
std::string SetOption(Option option, Command command, const std::vector<std::string>& values,
                      CommandLine* line) {
  // --force comes with no values, so values[0] may not exist. The conditional makes a temporary
  // string, and binding it to the reference keeps it alive until the function returns.
  const std::string& value = values.empty() ? std::string() : values[0];
  switch (option) {
    case Option::kRow:
      if (ParseRow(value, &line->row)) return "";
      // The 21 is spelled out here and in the usage, while ParseRow tests against kCatalogueRows,
      // so they have to be changed together.
      return "--row takes a catalogue row from 1 to 21, not " + value;
    case Option::kFiles:
      // Three values are there because TakeOption has counted them against the rule of --files.
      // Their order is organism names, test names, probabilities.
      for (int f = 0; f < 3; ++f) line->files[f] = values[f];
      return "";
    case Option::kFormat:
      return SetFormat(command, value, line);
    case Option::kAccept:
      // The two flags say whether the bound before them belongs to the range: here 0 is out and 1
      // is in, and for --atypical it is the other way round.
      return SetThreshold("--accept", "a score above 0 and at most 1", value, 0.0, false, 1.0, true,
                          &line->thresholds.accept);
    case Option::kAtypical:
      return SetThreshold("--atypical", "a typicality from 0 to below 1", value, 0.0, true, 1.0,
                          false, &line->thresholds.atypical);
    case Option::kJobs:
      return SetJobs(value, line);
    case Option::kSamples:
      return SetSamples(value, line);
    case Option::kSeed:
      return SetSeed(value, line);
    case Option::kNext:
      return SetNextTests(value, line);
    case Option::kPrior:
      // "--prior=" arrives here with an empty value. An empty prior in CommandLine means that none
      // was given, so it must not be stored.
      if (value.empty()) return "--prior takes a file name that is not empty";
      line->prior = value;
      return "";
    case Option::kPriorDefault:
      line->prior_default = ParseWeight(value);
      // Tests whether a weight was read, not its size: a weight of 0 is a filled optional and
      // passes.
      if (line->prior_default) return "";
      return "--prior-default takes a weight, a number at least 0, not " + value;
    case Option::kOut:
      // As with --prior, an empty out_prefix is the sign that the option was not used.
      if (value.empty()) return "--out takes a PREFIX that is not empty";
      line->out_prefix = value;
      return "";
    case Option::kDir:
      if (value.empty()) return "--dir takes a folder name that is not empty";
      line->folder = value;
      return "";
    case Option::kCode:
      return ParseCode(value, line);
    case Option::kBounds:
      // In hundredths of the scale this range is 1 to 100, as 0.1 percent is 1.
      if (ParsePercentOption(value, 0.1, 10, &line->bound)) return "";
      return "--bounds takes a percentage from 0.1 to 10, not " + value;
    case Option::kMissing:
      return SetMissing(value, line);
    case Option::kForce:
      line->force = true;
      return "";
  }
  // Each case above returns; this line serves a value that is none of the enumerators.
  return "";
}

// The options given so far, indexed by Option.
struct GivenOptions {
  // Starts out all false. The places follow the enumerators of Option, not the rows of kOptions.
  bool given[std::size(kOptions)] = {};

  bool Has(Option option) const { return given[static_cast<size_t>(option)]; }
  bool& operator[](Option option) { return given[static_cast<size_t>(option)]; }
};

// Takes the command word; false when there is none such.
bool TakeCommand(const std::string& word, CommandLine* line) {
  for (const CommandWord& rule : kCommands) {
    if (word == rule.name) {
      line->command = rule.command;
      return true;
    }
  }
  return false;
}

// An argument that is no option: an isolate file of identify, import's table, tabulate's strains.
std::string TakeOperand(const std::string& arg, bool* has_operand, CommandLine* line) {
  // A lone "-" is let through as the name of standard input. A file whose name starts with a dash
  // has to be written with its folder, as in "./-a.txt".
  if (arg.size() > 1 && arg[0] == '-') return "unknown option " + arg;
  // identify collects as many files as it is given, and none is fine too; import and tabulate take
  // one. For check, export and evaluate an operand falls through to the error.
  if (line->command == Command::kIdentify) {
    line->isolates.push_back(arg);
  } else if (line->command == Command::kImport && !*has_operand) {
    line->table = arg;
  } else if (line->command == Command::kTabulate && !*has_operand) {
    line->strains = arg;
  } else {
    return "unexpected argument " + arg;
  }
  *has_operand = true;
  return "";
}

// Takes the option at args[*k] with its values, attached after "=" or the arguments after it,
// and moves *k onto the last argument taken.
std::string TakeOption(const std::vector<std::string>& args, size_t* k, GivenOptions* given,
                       bool* has_operand, CommandLine* line) {
  std::string arg = args[*k];
  // --row=3 is --row 3; --files takes its three names only as three arguments.
  std::optional<std::string> attached;
  // The first "=" ends the option's name and later ones belong to the value: "--code=x=30" gives
  // --code and "x=30", which ParseCode splits again.
  const size_t equals = arg.find('=');
  // Only arguments starting with "--" are cut, so a file named "a=b.csv" stays whole.
  if (arg.rfind("--", 0) == 0 && equals != std::string::npos) {
    attached = arg.substr(equals + 1);
    arg.resize(equals);
  }
  const OptionRule* rule = FindOption(arg);
  // By now arg has lost what was attached, so "--colour=red" is reported as "unknown option
  // --colour".
  if (rule == nullptr) return TakeOperand(arg, has_operand, line);
  // Checked before repeats and values, so an option in the wrong place is reported as such
  // whatever follows it. args[0] is the command as it was typed.
  if ((rule->commands & Bit(line->command)) == 0) {
    return arg + " is not an option of " + args[0];
  }
  bool& seen = (*given)[rule->option];
  if (seen && !rule->repeatable) return arg + " given twice";
  seen = true;
  // An "=" with nothing after it counts as attached too, so "--force=" is refused like
  // "--force=1".
  if (attached && rule->arguments != 1) {
    return arg +
           (rule->arguments == 0 ? " takes no argument" : " takes its three file names apart");
  }
  std::vector<std::string> values;
  if (attached) {
    values.push_back(*attached);
  } else {
    // args.size() - 1 - *k is the number of arguments left, and it cannot wrap since *k is below
    // the size. For {"identify", "--files", "o", "t"} with *k at 1 it is 2, fewer than the 3
    // needed.
    if (args.size() - 1 - *k < static_cast<size_t>(rule->arguments)) {
      return arg + " needs " + (rule->arguments == 1 ? "an argument" : "three file names");
    }
    // Values are taken by position, whatever they look like: this lets "--atypical -1e-3" reach
    // the range check, and makes "--row --files" complain about the row. *k ends on the last
    // value, and the loop of ParseCommandLine steps past it.
    values.assign(args.begin() + static_cast<std::ptrdiff_t>(*k + 1),
                  args.begin() + static_cast<std::ptrdiff_t>(*k + 1 + rule->arguments));
    *k += static_cast<size_t>(rule->arguments);
  }
  return SetOption(rule->option, line->command, values, line);
}

// What the options given must be together: import's place to write, the others' database.
std::string CheckTogether(const std::string& command_name, const GivenOptions& given,
                          bool has_operand, CommandLine* line) {
  // Comes first because tabulate reads a table of strains and needs neither a database nor a place
  // to write one.
  if (line->command == Command::kTabulate) return has_operand ? "" : "tabulate needs STRAINS";
  if (line->command == Command::kImport) {
    if (!has_operand) return "import needs a TABLE";
    if (given.Has(Option::kRow) && given.Has(Option::kOut)) {
      return "--out and --row exclude each other: give one of them";
    }
    // With the test before it, this leaves exactly one of --row and --out, so --dir without --row
    // below can only have come with --out.
    if (!given.Has(Option::kRow) && !given.Has(Option::kOut)) {
      return "import needs either --out PREFIX or --row N";
    }
    if (given.Has(Option::kDir) && !given.Has(Option::kRow)) {
      return "--dir goes with --row N, not with --out PREFIX";
    }
    return "";
  }
  // From here on the command is identify, check, export or evaluate, which all read one database,
  // named in exactly one of two ways.
  const bool has_files = given.Has(Option::kFiles);
  if (given.Has(Option::kRow) && has_files) {
    return "--row and --files exclude each other: give one of them";
  }
  if (!given.Has(Option::kRow) && !has_files) {
    return command_name + " needs either --row N or --files ORG TES DAT";
  }
  // Keeps to what CommandLine says of its row, that 0 stands for the three files, whatever default
  // the field has.
  if (has_files) line->row = 0;
  if (given.Has(Option::kPriorDefault) && !given.Has(Option::kPrior)) {
    return "--prior-default goes with --prior FILE";
  }
  return "";
}

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  ParsedCommandLine parsed;
  CommandLine& line = parsed.command_line;
  // No arguments at all is not a fault: the defaults stand, and with them Command::kDialogue.
  if (args.empty()) return parsed;
  if (!TakeCommand(args[0], &line)) {
    // Options cannot come before the command: "--row 3 identify" is reported as an unknown option
    // --row, since the first argument is looked up in kCommands alone.
    return Error(args[0].rfind('-', 0) == 0 ? "unknown option " + args[0]
                                            : "unknown command " + args[0]);
  }
  // These three take nothing more, and must return before CheckTogether, which would ask them for
  // a database.
  if (line.command == Command::kHelp || line.command == Command::kVersion ||
      line.command == Command::kCatalogue) {
    if (args.size() > 1) return Error("unexpected argument " + args[1]);
    return parsed;
  }
  GivenOptions given;
  bool has_operand = false;
  // TakeOption moves k over the values it takes, so this loop sees options and operands but not
  // the values after them.
  for (size_t k = 1; k < args.size(); ++k) {
    std::string error = TakeOption(args, &k, &given, &has_operand, &line);
    if (!error.empty()) return Error(std::move(error));
  }
  std::string error = CheckTogether(args[0], given, has_operand, &line);
  if (!error.empty()) return Error(std::move(error));
  return parsed;
}

std::string UsageText(const std::string& program) {
  // The width of "usage: ", the name and the blank after it, so that a continued line starts below
  // the first word after the name: 16 blanks for "talvorx2".
  const std::string indent(program.size() + 8, ' ');
  // The choices in brackets are built from the same tables that SetFormat searches. The help below
  // them, with its defaults and ranges, is plain text and has to be kept in step with the
  // constants and the defaults of CommandLine.
  return "usage: " + program + "                  the interactive program\n" + "       " + program +
         " --help | -h      this text\n" + "       " + program + " --version\n" + "       " +
         program + " identify (--row N | --files ORG TES DAT) [--format " +
         NameChoices(kOutputFormatNames) + "]\n" + indent +
         "   [--accept P] [--atypical T] [--jobs N] [--next N]\n" + indent +
         "   [--prior FILE [--prior-default W]] [ISOLATES...]\n" + "       " + program +
         " check (--row N | --files ORG TES DAT)\n" + "       " + program +
         " import TABLE (--out PREFIX | --row N [--dir DIR]) [--code SYMBOL=PERCENT]...\n" +
         indent + " [--bounds PERCENT] [--missing PERCENT] [--force]\n" + "       " + program +
         " export (--row N | --files ORG TES DAT) [--format " + NameChoices(kTableFormatNames) +
         "]\n" + "       " + program +
         " catalogue        the catalogue's rows and which are installed\n" + "       " + program +
         " evaluate (--row N | --files ORG TES DAT) [--samples N] [--seed S]\n" + indent +
         "   [--jobs N] [--accept P] [--atypical T] [--format " +
         NameChoices(kEvaluationFormatNames) + "]\n" + "       " + program +
         " serve [--bind ADDRESS] [--port N] [--host NAME]... [--row N]...\n" + indent +
         "[--files ORG TES DAT]... [--prior NAME=ID:FILE]...\n" + indent +
         "   the page for the browser\n" + "       " + program +

         " tabulate STRAINS [--format " + NameChoices(kTableFormatNames) + "]\n" +
         "\n"
         "  --row N                 catalogue row N, 1 to 21\n"
         "  --files ORG TES DAT     a database of your own: organism names, test names and\n"
         "                          probabilities\n"
         "  --format                report (the default), csv, tsv or json (one object a\n"
         "                          line); for export and tabulate csv (the default) or tsv;\n"
         "                          for evaluate text (the default), csv or json\n"
         "  --accept P              the score that identifies (default 0.999)\n"
         "  --atypical T            the typicality below which no species explains the\n"
         "                          results (default 0.001)\n"
         "  --jobs N                threads that score (default 1)\n"
         "  --samples N             evaluate's self-test: isolates drawn a species (default\n"
         "                          1000)\n"
         "  --seed S                the seed of the self-test's std::mt19937_64 (default 1)\n"
         "  --next N                name the N tests not done (1 to 50) whose result would\n"
         "                          tell most about the species\n"
         "  --prior FILE            weigh the species by how common they are in the specimen:\n"
         "                          a CSV or TSV table of species names and weights\n"
         "  --prior-default W       the weight of a species the prior's table leaves out\n"
         "  ISOLATES                one isolate a line, STRAIN,RESULTS with one of + - 0 per\n"
         "                          test; standard input when absent or -; several files are\n"
         "                          read in order as one input\n"
         "  TABLE                   a spreadsheet table saved as CSV or TSV (UTF-8): the test\n"
         "                          names in row 1, then a species name and its percentages\n"
         "                          or codes in each row\n"
         "  --out PREFIX            write PREFIXORG.dat, PREFIXTES.dat and PREFIXDAT.dat\n"
         "  --row N --dir DIR       write catalogue row N's three files into DIR (default .)\n"
         "  --code SYMBOL=PERCENT   what a code stands for; the defaults: + 95, (+) [+] 82,\n"
         "                          d v nd ND ? 50, (-) [-] 18, - 5, w as +\n"
         "  --bounds PERCENT        hold values within PERCENT of 0 and 100 (default 1,\n"
         "                          0.1 to 10)\n"
         "  --missing PERCENT       what an empty cell stands for (default: a fault)\n"
         "  --force                 replace files that are there already\n"
         "  --bind ADDRESS          serve: the address to listen on (default 127.0.0.1; any\n"
         "                          other than loopback lets others reach the server)\n"
         "  --port N                serve: the port (default 8080; 0: any free port)\n"
         "  --host NAME             serve: a name clients reach it by besides localhost\n"
         "                          (needed with --bind 0.0.0.0 or ::)\n"
         "  --row N, --files ...    serve: the databases served (default: every installed\n"
         "                          row)\n"
         "  --prior NAME=ID:FILE    serve: offer FILE as the prior NAME for database ID\n"

         "  STRAINS                 a table of a lab's strains (CSV or TSV): species, strain\n"
         "                          and the test names in row 1, then one strain a row with\n"
         "                          + - or 0 (or empty: not done) per test; tabulate writes\n"
         "                          each species' percentage positive as a table for import\n";
}

}  // namespace talvorx
