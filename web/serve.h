// RunServe is `serve`: the web server and its page for the bench, over the databases it opens
// at its start. It listens on loopback unless told otherwise, prints the address it serves, and
// ends in order on Ctrl+C, SIGTERM or SIGHUP.
#ifndef TALVORX_WEB_SERVE_H_
#define TALVORX_WEB_SERVE_H_

#include <string>
#include <vector>

#include "edition/edition.h"

namespace talvorx {

// args are the arguments after "serve"; usage is the program's usage text, written after a
// line that says what is wrong with them. Returns the exit status: 0 once stopped by a signal,
// 2 when a database cannot be opened or the port cannot be listened on, 64 for arguments that
// are not understood.
int RunServe(Edition edition, const std::vector<std::string>& args, const std::string& usage);

}  // namespace talvorx

#endif  // TALVORX_WEB_SERVE_H_
