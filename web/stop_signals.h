// StopSignals lets Ctrl+C, SIGTERM and SIGHUP ask the server to stop. The handler only records
// the signal (a byte into a pipe); the thread that waits in WaitForSignal does the stopping.
// The signals' earlier actions come back when the object goes.
#ifndef TALVORX_WEB_STOP_SIGNALS_H_
#define TALVORX_WEB_STOP_SIGNALS_H_

#include <signal.h>

#include <array>

namespace talvorx {

class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // Blocks until one of the signals arrives; returns its number.
  int WaitForSignal();

 private:
  static constexpr std::array<int, 3> kSignals = {SIGINT, SIGTERM, SIGHUP};
  std::array<struct sigaction, 3> previous_{};
  int pipe_[2] = {-1, -1};
};

// While it lives, the calling thread takes none of the stop signals, and neither does any
// thread it starts: they all come to the thread that waits for them.
class StopSignalsHeldBack {
 public:
  StopSignalsHeldBack();
  ~StopSignalsHeldBack();
  StopSignalsHeldBack(const StopSignalsHeldBack&) = delete;
  StopSignalsHeldBack& operator=(const StopSignalsHeldBack&) = delete;

 private:
  sigset_t previous_{};
};

}  // namespace talvorx

#endif  // TALVORX_WEB_STOP_SIGNALS_H_
