/*
 * Turns stop signals into bytes in a pipe, so that an ordinary thread can wait for them. The
 * constructor opens the pipe and installs the handler, RecordSignal writes the signal's number,
 * and WaitForSignal reads it back.
 */
#include "web/stop_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>

namespace talvorx {

namespace {

// The pipe's end the handler writes to; one StopSignals at a time.
volatile sig_atomic_t signal_pipe = -1;

void RecordSignal(int signal_number) {
  // write may change errno, which the interrupted code could be about to read.
  const int saved_errno = errno;
  const unsigned char byte = static_cast<unsigned char>(signal_number);
  // A full pipe holds a signal already.
  [[maybe_unused]] const ssize_t written = write(signal_pipe, &byte, 1);
  errno = saved_errno;
}

}  // namespace

StopSignals::StopSignals() {
  // Non-blocking, so that a full pipe cannot hang the handler.
  if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) return;
  // Set before the handlers go in, so the first signal finds the pipe.
  signal_pipe = pipe_[1];
  struct sigaction action {};
  action.sa_handler = RecordSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (size_t k = 0; k < kSignals.size(); ++k) sigaction(kSignals[k], &action, &previous_[k]);
}

StopSignals::~StopSignals() {
  if (pipe_[0] < 0) return;
  // The earlier actions return before the pipe closes, so no new signal is written to a closed
  // descriptor.
  for (size_t k = 0; k < kSignals.size(); ++k) sigaction(kSignals[k], &previous_[k], nullptr);
  signal_pipe = -1;
  close(pipe_[0]);
  close(pipe_[1]);
}

int StopSignals::WaitForSignal() {
  for (;;) {
    pollfd readable{pipe_[0], POLLIN, 0};
    if (poll(&readable, 1, -1) < 0 && errno != EINTR) return SIGTERM;
    unsigned char byte = 0;
    // An interrupted poll leaves nothing to read; the loop then waits again.
    if (read(pipe_[0], &byte, 1) == 1) return byte;
  }
}

StopSignalsHeldBack::StopSignalsHeldBack() {
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stop_signals, signal_number);
  pthread_sigmask(SIG_BLOCK, &stop_signals, &previous_);
}

StopSignalsHeldBack::~StopSignalsHeldBack() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace talvorx
