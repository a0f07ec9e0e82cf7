// ServeOptions is what `serve` is told on its command line: the address and port it listens on,
// the host names it answers to beside the loopback ones, and the databases it serves, each a
// catalogue row or three files of the user's own, in the order given, and the priors for the
// specimen offered for them.
#ifndef TALVORX_WEB_SERVE_OPTIONS_H_
#define TALVORX_WEB_SERVE_OPTIONS_H_

#include <string>
#include <vector>

#include "source/database_source.h"

namespace talvorx {

// --prior NAME=ID:FILE: the prior's table FILE, offered as NAME for the database ID.
struct ServedPriorChoice {
  std::string name;
  std::string database;
  std::string file;
};

struct ServeOptions {
  std::string bind = "127.0.0.1";  // --bind ADDRESS, a numeric IPv4 or IPv6 address
  int port = 8080;                 // --port N, 0 for any free port
  // --host NAME, lower case, each once: names (or address literals, IPv6 in brackets) clients
  // may reach the server by.
  std::vector<std::string> hosts;
  // --row N and --files ORG TES DAT in command-line order; empty: every installed catalogue
  // row.
  std::vector<DatabaseChoice> databases;
  // --prior NAME=ID:FILE in command-line order, each name once for its database.
  std::vector<ServedPriorChoice> priors;
};

struct ParsedServeOptions {
  ServeOptions options;
  // One line saying what is wrong; empty when the arguments were understood.
  std::string error;
};

// args are the arguments after "serve". Every option but --files also takes its value after "="
// (--port=0).
ParsedServeOptions ParseServeOptions(const std::vector<std::string>& args);

}  // namespace talvorx

#endif  // TALVORX_WEB_SERVE_OPTIONS_H_
