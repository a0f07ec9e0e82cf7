#include "platform/cups_printer.h"

#include <cups/cups.h>
#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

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
  explicit Connection(int timeout_ms)
      : http_(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(),
                           /*blocking=*/1, timeout_ms, nullptr)) {
    // Without a callback, a request whose answer takes longer than this fails.
    if (http_ != nullptr) httpSetTimeout(http_, timeout_ms / 1000.0, nullptr, nullptr);
  }
  ~Connection() {
    if (http_ != nullptr) httpClose(http_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  http_t* get() const { return http_; }

 private:
  http_t* http_;
};

// The default destination, freed when it goes out of scope.
class DefaultDestination {
 public:
  explicit DefaultDestination(http_t* http) : dest_(cupsGetNamedDest(http, nullptr, nullptr)) {}
  ~DefaultDestination() {
    if (dest_ != nullptr) cupsFreeDests(1, dest_);
  }
  DefaultDestination(const DefaultDestination&) = delete;
  DefaultDestination& operator=(const DefaultDestination&) = delete;

  cups_dest_t* get() const { return dest_; }
  // The destination's value of a printer attribute, or the empty text.
  std::string Option(const char* name) const {
    const char* value = cupsGetOption(name, dest_->num_options, dest_->options);
    return value != nullptr ? value : "";
  }

 private:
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

std::string SchedulerName() {
  const char* server = cupsServer();
  return server != nullptr ? server : "(none)";
}

std::string LastError() {
  const char* text = cupsLastErrorString();
  return text != nullptr && *text != '\0' ? text : ippErrorString(cupsLastError());
}

}  // namespace

QueueFacts CupsPrinter::ReadQueueFacts() {
  SigpipeGuard guard;
  QueueFacts facts;
  Connection http(timeout_ms_);
  if (http.get() == nullptr) return facts;
  facts.scheduler_reachable = true;
  DefaultDestination dest(http.get());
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
  SigpipeGuard guard;
  Connection http(timeout_ms_);
  if (http.get() == nullptr) {
    *error = "no print scheduler answers at " + SchedulerName();
    return false;
  }
  DefaultDestination dest(http.get());
  if (dest.get() == nullptr) {
    *error = "no default printer at " + SchedulerName() + " (" + LastError() + ")";
    return false;
  }
  const std::string name = dest.get()->name;
  const int job = cupsCreateJob(http.get(), name.c_str(), "session transcript", 0, nullptr);
  if (job == 0) {
    *error = "printer " + name + " refused the job (" + LastError() + ")";
    return false;
  }
  auto give_up = [&](const std::string& why) {
    *error = "printer " + name + ": " + why;
    cupsCancelJob2(http.get(), name.c_str(), job, 0);
    return false;
  };
  if (cupsStartDocument(http.get(), name.c_str(), job, "transcript", CUPS_FORMAT_TEXT,
                        /*last_document=*/1) != HTTP_STATUS_CONTINUE) {
    return give_up("the transcript could not be sent (" + LastError() + ")");
  }
  constexpr size_t kChunk = 4096;
  for (size_t offset = 0; offset < text.size(); offset += kChunk) {
    const size_t length = std::min(kChunk, text.size() - offset);
    if (cupsWriteRequestData(http.get(), text.data() + offset, length) != HTTP_STATUS_CONTINUE) {
      return give_up("the transcript could not be sent (" + LastError() + ")");
    }
  }
  if (cupsFinishDocument(http.get(), name.c_str()) > IPP_STATUS_OK_CONFLICTING) {
    return give_up("the job was not accepted (" + LastError() + ")");
  }
  return true;
}

}  // namespace talvorx
