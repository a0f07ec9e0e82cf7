// CupsPrinter is the hardcopy printer on a system with a CUPS print scheduler: the state of the
// default destination, and the print echo's text printed there as plain-text jobs.
#ifndef TALVORX_PLATFORM_CUPS_PRINTER_H_
#define TALVORX_PLATFORM_CUPS_PRINTER_H_

#include <string>
#include <string_view>

#include "dialogue/printer.h"
#include "dialogue/printer_state_map.h"

namespace talvorx {

class CupsPrinter : public Printer {
 public:
  // The scheduler is CUPS's own choice (CUPS_SERVER, client.conf, else the local one) and so is
  // the default destination (PRINTER, LPDEST, lpoptions, else the scheduler's default). A
  // scheduler that does not accept the connection or answer a request within timeout_ms counts
  // as not there. The CUPS library (library_file) is loaded by the first question or job; a
  // library that cannot be loaded counts as no printer adapter.
  explicit CupsPrinter(int timeout_ms = 2000, const char* library_file = "libcups.so.2")
      : timeout_ms_(timeout_ms), library_file_(library_file) {}

  // Asks the scheduler once, over a connection of its own.
  PrinterState TestState() override;
  // Submits text as one text/plain job of the default destination, over a connection of its
  // own that is closed again at the end.
  bool Print(std::string_view text, std::string* error) override;

  // What the scheduler says about the default destination right now.
  QueueFacts ReadQueueFacts();

 private:
  int timeout_ms_;
  const char* library_file_;
};

}  // namespace talvorx

#endif  // TALVORX_PLATFORM_CUPS_PRINTER_H_
