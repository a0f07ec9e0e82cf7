/*
 * Copies the session's console output to a printer. Ask settles whether the user wants it and
 * waits until the printer is ready; from then on echo_ is a second display that collects the text.
 * SubmitEcho prints what has gathered so far, and Finish prints the rest and reports what never
 * reached paper. Text of a failed job stays in unprinted_ and leads the next one, so nothing is
 * lost or reordered.
 */
#include "dialogue/hardcopy.h"

#include "console/conventions.h"
#include "console/keyboard.h"

namespace talvorx {

namespace {

void PrintLine(Console& console, std::string_view text) {
  console.Print(text);
  console.EndLine();
}

}  // namespace

Hardcopy::Hardcopy(Console& console, Printer& printer,
                   std::function<void(std::string_view)> say_failure)
    : console_(console), printer_(printer), say_failure_(std::move(say_failure)) {}

Hardcopy::~Hardcopy() {
  // The console holds a pointer to echo_, which must be withdrawn before this object's members are
  // destroyed.
  if (echo_on_) console_.RemoveDisplay(&echo_);
}

void Hardcopy::Ask() {
  PrintLine(console_, "*DO YOU WANT HARDCOPY FOR THIS SESSION*?");
  if (!AskYesNo(console_)) return;
  // Tests the printer again after each key. Only a ready printer leads on to the echo; a missing
  // adapter or a "no" returns without hardcopy.
  for (;;) {
    const PrinterState state = printer_.TestState();
    if (state == PrinterState::kNoAdapter) {
      PrintLine(console_, "No printer adapter present!");
      console_.Beep();
      return;
    }
    if (state == PrinterState::kReady) break;
    switch (state) {
      case PrinterState::kBusy:
        PrintLine(console_, "Printer not ready!");
        break;
      case PrinterState::kOutOfPaper:
        PrintLine(console_, "Printer Out of Paper!");
        break;
      default:
        PrintLine(console_, "Printer not on!");
        break;
    }
    console_.Beep();
    console_.EndLine();
    PrintLine(console_, "Still want hardcopy for this session?");
    if (!AskYesNo(console_)) return;
    PrintLine(console_, "Hit any key when ready");
    WaitForKey(console_);
  }
  RequestEchoKey();
  StartEcho();
}

void Hardcopy::RequestEchoKey() {
  for (;;) {
    console_.EndLine();
    PrintLine(console_, "*SIMULTANEOUSLY DEPRESS Ctrl + PrtSc KEYS*");
    const std::string key = console_.WaitKey();
    // Any other key repeats the request; there is no way to decline at this point.
    if (SpecialKeyCode(key) == key_code::kCtrlPrtSc) return;
  }
}

void Hardcopy::StartEcho() {
  // Keeps a second Ask from adding the same display twice, which would double the text.
  if (echo_on_) return;
  // The echo's transcript starts where the console's cursor stands, so that later cursor moves
  // come out as they do in the console's own transcript.
  echo_.MoveCursor(console_.row(), console_.column());
  // Discards whatever the cursor move itself wrote, so that it is not printed.
  echo_.TakeText();
  console_.AddDisplay(&echo_);
  echo_on_ = true;
}

void Hardcopy::SubmitEcho() { Submit(/*end_of_run=*/false); }

void Hardcopy::Submit(bool end_of_run) {
  if (!echo_on_) return;
  // TakeText empties the echo, so from here this string is the only copy until it is printed or
  // put back.
  std::string text = unprinted_ + echo_.TakeText();
  unprinted_.clear();
  if (text.empty()) return;
  // The last line of the run is ended on paper as it is on the screen, also when the run
  // stopped at a question.
  if (end_of_run && text.back() != '\n') text += '\n';
  std::string error;
  if (!printer_.Print(text, &error)) {
    unprinted_ = std::move(text);
    last_error_ = error.empty() ? "the printer did not take the job" : error;
    // At the end of the run the failure is left to the line Finish returns, so it is not reported
    // twice.
    if (!end_of_run && say_failure_) say_failure_("Printer: job not printed (" + last_error_ + ")");
  }
}

std::string Hardcopy::Finish() {
  Submit(/*end_of_run=*/true);
  if (unprinted_.empty()) return "";
  const std::string line = "hardcopy failed: " + last_error_ + "; " +
                           std::to_string(unprinted_.size()) +
                           " bytes of the transcript were not printed";
  // The text is given up here, so a further call does not report it again.
  unprinted_.clear();
  return line;
}

void AskHardcopy(SessionContext& context) {
  if (context.hardcopy != nullptr) context.hardcopy->Ask();
}

}  // namespace talvorx
