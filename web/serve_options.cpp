/*
 * Turns the arguments of serve into ServeOptions, or into one line saying what is wrong.
 * ParseServeOptions walks the arguments, asks ValueCount how many values an option takes, gathers
 * them from behind "=" or from the arguments that follow, and hands them to SetOption, which
 * checks and stores them. The first fault ends the walk. The helpers report a fault as text, and
 * an empty string means that the value was taken.
 */
#include "web/serve_options.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

#include "db/catalogue.h"
#include "text/ascii.h"
#include "web/listen_address.h"

namespace talvorx {

namespace {

// The options go back at their defaults, so nothing half read reaches the caller.
ParsedServeOptions Error(std::string message) { return ParsedServeOptions{{}, std::move(message)}; }

bool ParseNumber(std::string_view text, int lowest, int highest, int* number) {
  const char* end = text.data() + text.size();
  // from_chars takes no blanks and no plus sign. It stops at the first character that does not
  // fit, so "80x" fails on stop == end. A number out of range, such as 65536, may already be
  // stored in *number when false is returned.
  const auto [stop, error] = std::from_chars(text.data(), end, *number);
  return !text.empty() && error == std::errc() && stop == end && *number >= lowest &&
         *number <= highest;
}

// A name as a Host header carries it: letters, digits, "-" and "." (a DNS name or an IPv4
// address), or an IPv6 address in brackets.
bool IsHostName(std::string_view name) {
  if (name.size() > 2 && name.front() == '[' && name.back() == ']') {
    return ParseListenAddress(name).has_value();
  }
  // 253 characters is the longest a DNS name can be in text.
  if (name.empty() || name.size() > 253 || name.front() == '.' || name.back() == '.') return false;
  // A colon is not among these, which is how "lab:8080" is refused.
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.';
  });
}

// --prior NAME=ID:FILE; returns what is wrong with it.
std::string AddPrior(const std::string& value, ServeOptions* options) {
  const size_t equals = value.find('=');
  // Without an equals sign colon becomes npos as well, so the test below needs no case of its own
  // for it. In "blood=row-1:/tmp/a:b=c.csv" equals is 5 and colon 11; the file is all that
  // follows, with its own colon and equals sign.
  const size_t colon = equals == std::string::npos ? equals : value.find(':', equals + 1);
  // Refuses an empty name, a missing colon, an empty id and an empty file, in that order.
  if (equals == 0 || colon == std::string::npos || colon == equals + 1 ||
      colon + 1 == value.size()) {
    return "--prior takes NAME=ID:FILE (a name, a database's id and a table), not " + value;
  }
  ServedPriorChoice choice{value.substr(0, equals), value.substr(equals + 1, colon - equals - 1),
                           value.substr(colon + 1)};
  for (const ServedPriorChoice& given : options->priors) {
    // The same name may be given again for another database.
    if (given.name == choice.name && given.database == choice.database) {
      return "--prior " + choice.name + " given twice for " + choice.database;
    }
  }
  options->priors.push_back(std::move(choice));
  return "";
}

// What one option does with its values; returns what is wrong with them.
std::string SetOption(std::string_view option, const std::vector<std::string>& values,
                      ServeOptions* options) {
  // There is at least one value, as ValueCount answers 1 or 3.
  const std::string& value = values.front();
  if (option == "--bind") {
    if (!ParseListenAddress(value)) {
      return "--bind takes a numeric IPv4 or IPv6 address, not " + value;
    }
    options->bind = value;
  } else if (option == "--port") {
    if (!ParseNumber(value, 0, 65535, &options->port)) {
      return "--port takes a port from 0 to 65535 (0: any free port), not " + value;
    }
  } else if (option == "--host") {
    if (!IsHostName(value)) {
      return "--host takes a host name or address without a port, not " + value;
    }
    std::string name = value;
    // Host names do not depend on case; folded, "lab" and "LAB" count as the same name.
    std::transform(name.begin(), name.end(), name.begin(), FoldAscii);
    if (std::find(options->hosts.begin(), options->hosts.end(), name) != options->hosts.end()) {
      return "--host " + value + " given twice";
    }
    options->hosts.push_back(name);
  } else if (option == "--row") {
    DatabaseChoice source;
    if (!ParseNumber(value, 1, kCatalogueRows, &source.row)) {
      return "--row takes a catalogue row from 1 to " + std::to_string(kCatalogueRows) + ", not " +
             value;
    }
    for (const DatabaseChoice& given : options->databases) {
      // Choices made by --files keep row 0 and so never match a row here, which is at least 1.
      if (given.row == source.row) return "--row " + value + " given twice";
    }
    options->databases.push_back(source);
  } else if (option == "--prior") {
    return AddPrior(value, options);
  } else {
    // Only --files gets here, since ValueCount has turned unknown options away; its three values
    // fill the three files.
    DatabaseChoice source;
    std::copy(values.begin(), values.end(), source.files.begin());
    options->databases.push_back(source);
  }
  return "";
}

// How many values each option takes.
std::optional<size_t> ValueCount(std::string_view option) {
  for (const std::string_view name : {"--bind", "--port", "--host", "--row", "--prior"}) {
    if (option == name) return 1;
  }
  if (option == "--files") return 3;
  return std::nullopt;
}

}  // namespace

ParsedServeOptions ParseServeOptions(const std::vector<std::string>& args) {
  ParsedServeOptions parsed;
  ServeOptions& options = parsed.options;
  // --bind and --port are given once; the others may come again.
  std::vector<std::string> single_given;
  for (size_t k = 0; k < args.size(); ++k) {
    std::string option = args[k];
    std::optional<std::string> attached;
    const size_t equals = option.find('=');
    // Splits at the first equals sign only: "--prior=blood=files-2:p.tsv" leaves
    // "blood=files-2:p.tsv" as the value.
    if (option.rfind("--", 0) == 0 && equals != std::string::npos) {
      attached = option.substr(equals + 1);
      option.resize(equals);
    }
    const std::optional<size_t> count = ValueCount(option);
    if (!count) {
      return Error(option.rfind('-', 0) == 0 ? "unknown option " + option
                                             : "unexpected argument " + option);
    }
    if (option == "--bind" || option == "--port") {
      if (std::find(single_given.begin(), single_given.end(), option) != single_given.end()) {
        return Error(option + " given twice");
      }
      single_given.push_back(option);
    }
    std::vector<std::string> values;
    if (attached) {
      if (*count != 1) return Error(option + " takes its three file names apart");
      values.push_back(*attached);
    } else {
      // Counts what is left after the option: for "--files a b" that is 3 - 1 - 0 = 2, less than
      // the 3 needed.
      if (args.size() - 1 - k < *count) {
        return Error(option + " needs " + (*count == 1 ? "an argument" : "three file names"));
      }
      // Values are taken as they stand, even with a leading dash, so "--port -1" fails on its
      // range and not as an unknown option.
      values.assign(args.begin() + static_cast<std::ptrdiff_t>(k + 1),
                    args.begin() + static_cast<std::ptrdiff_t>(k + 1 + *count));
      // Skips the values; the loop's own step then moves on to the next option.
      k += *count;
    }
    const std::string error = SetOption(option, values, &options);
    if (!error.empty()) return Error(error);
  }
  // On every address the server is reached by names of the network; only those it is told of
  // are answered, so that a page of another site cannot rebind a name of its own to it.
  if (ParseListenAddress(options.bind)->wildcard && options.hosts.empty()) {
    // Checked after the loop, so --host may stand before or after --bind.
    return Error("--bind " + options.bind +
                 " listens on every address: name the hosts clients reach it by with --host NAME");
  }
  return parsed;
}

}  // namespace talvorx
