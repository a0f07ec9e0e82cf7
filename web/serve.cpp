/*
 * Runs the web server from its arguments to its exit status. RunServe sets up the stop signals,
 * parses the options and turns exceptions into a status; Serve opens the databases, adds the
 * priors, takes the port, starts the server and waits for a signal. Each step that fails prints
 * its reason to stderr and ends the run before the next.
 */
#include "web/serve.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <new>

#include "run/run_end.h"
#include "text/utf8.h"
#include "web/batch_workers.h"
#include "web/host_rule.h"
#include "web/http_server.h"
#include "web/listen_address.h"
#include "web/serve_options.h"
#include "web/served_databases.h"
#include "web/server_limits.h"
#include "web/site_handler.h"
#include "web/stop_signals.h"

namespace talvorx {

namespace {

// Room for every connection the server takes, its listening socket and the files it reads.
void RaiseDescriptorLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
  const rlim_t wanted = kConnectionLimit + 64;
  // A limit that is high enough already is never lowered.
  if (limit.rlim_cur >= wanted) return;
  // The soft limit may not pass the hard one: if that is below wanted, the hard limit is what is
  // taken.
  limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, limit.rlim_max);
  setrlimit(RLIMIT_NOFILE, &limit);
}

int Serve(Edition edition, const ServeOptions& options, StopSignals& signals) {
  const char* program = ProgramName(edition);
  // Safe to dereference only because ParseServeOptions has refused any --bind that does not parse,
  // and the default does.
  const ListenAddress address = *ParseListenAddress(options.bind);
  std::vector<std::string> warnings;
  std::string error;
  std::optional<ServedDatabases> databases =
      ServedDatabases::Open(options.databases, edition, &warnings, &error);
  // Printed before the check below, so warnings show even when opening fails.
  for (const std::string& warning : warnings) {
    std::fprintf(stderr, "%s: warning: %s\n", program, warning.c_str());
  }
  if (!databases) {
    std::fprintf(stderr, "%s: %s\n", program, error.c_str());
    return ToInt(ExitStatus::kDatabaseFile);
  }
  const std::vector<std::string> prior_faults = databases->AddPriors(options.priors, edition);
  // All faults are printed before the run ends, so they can be mended in one go.
  for (const std::string& fault : prior_faults) {
    std::fprintf(stderr, "%s\n", SafeText(fault).c_str());
  }
  if (!prior_faults.empty()) return ToInt(ExitStatus::kFailure);
  RaiseDescriptorLimit();
  // Comes after the databases and priors, so no client can connect while they are still loading.
  const ListeningSocket listening = ListenOn(address, options.port, kListenBacklog);
  if (listening.fd < 0) {
    // A port that cannot be had ends the run as a file that cannot be read does.
    std::fprintf(stderr, "%s: %s\n", program, listening.error.c_str());
    return ToInt(ExitStatus::kDatabaseFile);
  }
  // Destroyed in reverse order: the server goes before the handler it was given, and the handler
  // before its workers.
  std::unique_ptr<BatchWorkers> workers;
  std::unique_ptr<SiteHandler> handler;
  std::unique_ptr<HttpServer> server;
  {
    const StopSignalsHeldBack held_back;
    workers = std::make_unique<BatchWorkers>(kBatchesAtOnce);
    // Takes the port really bound, which differs from options.port when that is 0.
    handler = std::make_unique<SiteHandler>(
        *databases, edition, HostRule(address, listening.port, options.hosts), *workers);
    server = std::make_unique<HttpServer>(*handler);
    if (!server->Start(listening.fd, address.ipv6, &error)) {
      std::fprintf(stderr, "%s: %s\n", program, error.c_str());
      return ToInt(ExitStatus::kInternalError);
    }
  }
  if (!address.loopback) {
    std::fprintf(stderr,
                 "%s: warning: %s is not a loopback address: anyone who can reach it can use "
                 "this server\n",
                 program, address.host_text.c_str());
  }
  std::printf("serving on %s\n", ServingUrl(address, listening.port).c_str());
  // Output to a pipe or file is buffered, and the wait below would hold the line back.
  std::fflush(stdout);
  signals.WaitForSignal();
  server->Stop(kStopGrace, [&workers] { workers->StopAll(); });
  return ToInt(ExitStatus::kSuccess);
}

}  // namespace

int RunServe(Edition edition, const std::vector<std::string>& args, const std::string& usage) {
  const char* program = ProgramName(edition);
  // Before anything else: a signal that comes while the databases open ends the run in order too.
  StopSignals signals;
  const ParsedServeOptions parsed = ParseServeOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "%s: %s\n%s", program, parsed.error.c_str(), usage.c_str());
    return ToInt(ExitStatus::kUsage);
  }
  try {
    return Serve(edition, parsed.options, signals);
  } catch (const std::bad_alloc&) {
    // Caught ahead of std::exception, its base class, which would otherwise take it.
    std::fprintf(stderr, "%s: out of memory\n", program);
  } catch (const std::exception& fault) {
    std::fprintf(stderr, "%s: internal error: %s\n", program, fault.what());
  }
  return ToInt(ExitStatus::kInternalError);
}

}  // namespace talvorx
