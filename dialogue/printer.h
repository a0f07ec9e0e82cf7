// Printer is the hardcopy printer as the program sees it: a state tested before the print echo
// is switched on, and a way to print the transcript that the echo collected.
#ifndef TALVORX_DIALOGUE_PRINTER_H_
#define TALVORX_DIALOGUE_PRINTER_H_

#include <string>
#include <string_view>

namespace talvorx {

enum class PrinterState {
  kNoAdapter,  // "No printer adapter present!"
  kReady,
  kBusy,        // "Printer not ready!"
  kOutOfPaper,  // "Printer Out of Paper!"
  kNotOn,       // "Printer not on!"
};

class Printer {
 public:
  virtual ~Printer() = default;
  virtual PrinterState TestState() = 0;
  // Prints text as one plain-text job. On failure returns false and says why in *error.
  virtual bool Print(std::string_view text, std::string* error) = 0;
};

}  // namespace talvorx

#endif  // TALVORX_DIALOGUE_PRINTER_H_
