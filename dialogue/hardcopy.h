// Hardcopy is the printer dialogue asked after the title and before every further isolate, and
// the print echo it switches on: from the print-echo key on, the console's transcript is
// collected and printed in jobs until the run ends.
#ifndef TALVORX_DIALOGUE_HARDCOPY_H_
#define TALVORX_DIALOGUE_HARDCOPY_H_

#include <functional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/transcript.h"
#include "dialogue/context.h"
#include "dialogue/printer.h"

namespace talvorx {

class Hardcopy {
 public:
  // A job that fails is said at once through say_failure (on the screen's bottom row, outside
  // the transcript), and once more by Finish at the end of the run.
  Hardcopy(Console& console, Printer& printer,
           std::function<void(std::string_view)> say_failure = nullptr);
  ~Hardcopy();
  Hardcopy(const Hardcopy&) = delete;
  Hardcopy& operator=(const Hardcopy&) = delete;

  // The dialogue: the question, the printer test with its messages and retries, and the request
  // for the print-echo key (Ctrl+PrtSc), after which the echo is on.
  void Ask();
  // Prints what the echo collected since the last job as one job. Text that could not be printed
  // is kept and goes with the next job. Nothing happens when the echo is off or nothing is new.
  void SubmitEcho();
  // At the end of the run, however it ends: prints what is left, its last line ended. If some
  // of the transcript could not be printed, returns the line that says so (for standard error,
  // once the terminal is restored); otherwise the empty text.
  std::string Finish();

  bool echo_on() const { return echo_on_; }

 private:
  // The printer test and its messages; true when the printer is ready.
  bool PrinterReady();
  void RequestEchoKey();
  void StartEcho();
  void Submit(bool end_of_run);

  Console& console_;
  Printer& printer_;
  std::function<void(std::string_view)> say_failure_;
  Transcript echo_;
  bool echo_on_ = false;
  // Echo text whose job failed, printed ahead of the next one.
  std::string unprinted_;
  std::string last_error_;
};

// The hardcopy step of the session; nothing happens when the context has no hardcopy.
void AskHardcopy(SessionContext& context);

}  // namespace talvorx

#endif  // TALVORX_DIALOGUE_HARDCOPY_H_
