#include "platform/cups_printer.h"

#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "platform/cups_library.h"

namespace talvorx {

namespace {

// While a scheduler connection is in use, a scheduler that closes it must not end the program
// with SIGPIPE: the signal is blocked, and one raised meanwhile is taken off again.
class SigpipeGuard {
 public:
  SigpipeGuard() {
    sigemptyset(&pipe_set_);
    sigaddset(&pipe_set_, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    was_pending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_set_, &old_mask_);
  }
  ~SigpipeGuard() {
    if (!was_pending_) {
      const timespec no_wait{0, 0};
      while (sigtimedwait(&pipe_set_, nullptr, &no_wait) == SIGPIPE) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &old_mask_, nullptr);
  }
  SigpipeGuard(const SigpipeGuard&) = delete;
  SigpipeGuard& operator=(const SigpipeGuard&) = delete;

 private:
  sigset_t pipe_set_;
  sigset_t old_mask_;
  bool was_pending_ = false;
};

// One connection to the scheduler, closed when it goes out of scope.
class Connection {
 public:
  Connection(const CupsLibrary& cups, int timeout_ms)
      : cups_(cups),
        http_(cups.httpConnect2(cups.cupsServer(), cups.ippPort(), nullptr, AF_UNSPEC,
                                cups.cupsEncryption(), /*blocking=*/1, timeout_ms, nullptr)) {
    // Without a callback, a request whose answer takes longer than this fails.
    if (http_ != nullptr) cups.httpSetTimeout(http_, timeout_ms / 1000.0, nullptr, nullptr);
  }
  ~Connection() {
    if (http_ != nullptr) cups_.httpClose(http_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  http_t* get() const { return http_; }

 private:
  const CupsLibrary& cups_;
  http_t* http_;
};

// The default destination, freed when it goes out of scope.
class DefaultDestination {
 public:
  DefaultDestination(const CupsLibrary& cups, http_t* http)
      : cups_(cups), dest_(cups.cupsGetNamedDest(http, nullptr, nullptr)) {}
  ~DefaultDestination() {
    if (dest_ != nullptr) cups_.cupsFreeDests(1, dest_);
  }
  DefaultDestination(const DefaultDestination&) = delete;
  DefaultDestination& operator=(const DefaultDestination&) = delete;

  cups_dest_t* get() const { return dest_; }
  // The destination's value of a printer attribute, or the empty text.
  std::string Option(const char* name) const {
    const char* value = cups_.cupsGetOption(name, dest_->num_options, dest_->options);
    return value != nullptr ? value : "";
  }

 private:
  const CupsLibrary& cups_;
  cups_dest_t* dest_;
};

std::vector<std::string> SplitReasons(const std::string& joined) {
  std::vector<std::string> reasons;
  size_t start = 0;
  while (start <= joined.size()) {
    size_t comma = joined.find(',', start);
    if (comma == std::string::npos) comma = joined.size();
    if (comma > start) reasons.push_back(joined.substr(start, comma - start));
    start = comma + 1;
  }
  return reasons;
}

std::string SchedulerName(const CupsLibrary& cups) {
  const char* server = cups.cupsServer();
  return server != nullptr ? server : "(none)";
}

std::string LastError(const CupsLibrary& cups) {
  const char* text = cups.cupsLastErrorString();
  return text != nullptr && *text != '\0' ? text : cups.ippErrorString(cups.cupsLastError());
}

}  // namespace

QueueFacts CupsPrinter::ReadQueueFacts() {
  QueueFacts facts;
  // Without the library there is no way to the scheduler: no printer adapter.
  const CupsLibrary* cups = LoadCupsLibrary(library_file_);
  if (cups == nullptr) return facts;
  SigpipeGuard guard;
  Connection http(*cups, timeout_ms_);
  if (http.get() == nullptr) return facts;
  facts.scheduler_reachable = true;
  DefaultDestination dest(*cups, http.get());
  if (dest.get() == nullptr) return facts;
  facts.has_default_queue = true;

  // The destination's options carry the printer attributes as fetched just now.
  const int state = std::atoi(dest.Option("printer-state").c_str());
  if (state == IPP_PSTATE_PROCESSING) {
    facts.state = QueueState::kProcessing;
  } else if (state == IPP_PSTATE_STOPPED) {
    facts.state = QueueState::kStopped;
  }
  facts.accepting_jobs = dest.Option("printer-is-accepting-jobs") != "false";
  facts.reasons = SplitReasons(dest.Option("printer-state-reasons"));
  return facts;
}

PrinterState CupsPrinter::TestState() { return PrinterStateFor(ReadQueueFacts()); }

bool CupsPrinter::Print(std::string_view text, std::string* error) {
  const CupsLibrary* library = LoadCupsLibrary(library_file_);
  if (library == nullptr) {
    *error = std::string("the print library ") + library_file_ + " cannot be loaded";
    return false;
  }
  const CupsLibrary& cups = *library;
  SigpipeGuard guard;
  Connection http(cups, timeout_ms_);
  if (http.get() == nullptr) {
    *error = "no print scheduler answers at " + SchedulerName(cups);
    return false;
  }
  DefaultDestination dest(cups, http.get());
  // A scheduler that takes the connection and then says nothing leaves the library reporting
  // "no default destination"; the connection's own error tells the two apart.
  if (dest.get() == nullptr && cups.httpError(http.get()) != 0) {
    *error = "no print scheduler answers at " + SchedulerName(cups);
    return false;
  }
  if (dest.get() == nullptr) {
    *error = "no default printer at " + SchedulerName(cups) + " (" + LastError(cups) + ")";
    return false;
  }
  const std::string name = dest.get()->name;
  const int job = cups.cupsCreateJob(http.get(), name.c_str(), "session transcript", 0, nullptr);
  if (job == 0) {
    *error = "printer " + name + " refused the job (" + LastError(cups) + ")";
    return false;
  }
  auto give_up = [&](const std::string& why) {
    *error = "printer " + name + ": " + why;
    cups.cupsCancelJob2(http.get(), name.c_str(), job, 0);
    return false;
  };
  if (cups.cupsStartDocument(http.get(), name.c_str(), job, "transcript", CUPS_FORMAT_TEXT,
                             /*last_document=*/1) != HTTP_STATUS_CONTINUE) {
    return give_up("the transcript could not be sent (" + LastError(cups) + ")");
  }
  constexpr size_t kChunk = 4096;
  for (size_t offset = 0; offset < text.size(); offset += kChunk) {
    const size_t length = std::min(kChunk, text.size() - offset);
    const http_status_t sent = cups.cupsWriteRequestData(http.get(), text.data() + offset, length);
    if (sent != HTTP_STATUS_CONTINUE) {
      return give_up("the transcript could not be sent (" + LastError(cups) + ")");
    }
  }
  if (cups.cupsFinishDocument(http.get(), name.c_str()) > IPP_STATUS_OK_CONFLICTING) {
    return give_up("the job was not accepted (" + LastError(cups) + ")");
  }
  return true;
}

}  // namespace talvorx
