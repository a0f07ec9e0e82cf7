/*
 * Drives a run from the notice screen to the closing stamp. RunSession shows the opening screens
 * once, then an outer loop loads a group and an inner loop identifies isolates against it until
 * the user wants another group or ends the run. The steps share the SessionContext, which holds
 * the console, the hardcopy and the loaded group, so their order matters. There is no normal
 * return: EndSession prints the stamp and throws, which leaves both loops.
 */
#include "dialogue/session_flow.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "console/conventions.h"
#include "db/loader.h"
#include "dialogue/group_menu.h"
#include "dialogue/group_steps.h"
#include "dialogue/hardcopy.h"
#include "dialogue/notice_text.h"
#include "run/run_end.h"
#include "text/utf8.h"

namespace talvorx {

namespace {

// The code page 437 line characters of the notice box, as UTF-8.
constexpr std::string_view kDoubleHorizontal = "\u2550";  // 205
// The corners join the double side lines to the single lines of the top and bottom.
constexpr std::string_view kDownDoubleRight = "\u2553";   // 214
constexpr std::string_view kDownDoubleLeft = "\u2556";    // 183
constexpr std::string_view kDoubleVertical = "\u2551";    // 186
constexpr std::string_view kUpDoubleRight = "\u2559";     // 211
constexpr std::string_view kUpDoubleLeft = "\u255C";      // 189
constexpr std::string_view kSingleHorizontal = "\u2500";  // 196

// Columns between the side lines; with both sides the box is 64 wide and covers columns 7 to 70.
constexpr int kBoxInside = 62;

// Takes a string because each line character is several bytes in UTF-8, which std::string(count,
// char) cannot repeat. A count of zero or less gives an empty string.
std::string Repeat(std::string_view text, int count) {
  std::string repeated;
  for (int k = 0; k < count; ++k) repeated += text;
  return repeated;
}

void PrintLine(Console& console, std::string_view text) {
  console.Print(text);
  console.EndLine();
}

void PrintIndentedLine(Console& console, std::string_view text) {
  console.Print("   ");
  console.Print(text);
  console.EndLine();
}

constexpr std::string_view kStrikeAnyKey = "                  ###  STRIKE ANY KEY TO CONTINUE  ###";

// The notice screen's lines that are built from its parts: the title, the box's top and bottom
// and its twelve lines of text, built once.
struct NoticeLines {
  CheckedText title;
  CheckedText box_top;
  std::vector<CheckedText> box_lines;
  CheckedText box_bottom;
};

NoticeLines BuildNoticeLines() {
  std::vector<CheckedText> box_lines;
  for (const std::string_view line : kNoticeText) {
    // Pads by characters, not bytes, so that the right side lines up even after multi-byte text: a
    // line of 50 characters gets 12 blanks. A notice line must not exceed kBoxInside characters,
    // or the blank count drops below zero.
    box_lines.emplace_back(std::string(kDoubleVertical) + std::string(line) +
                           std::string(kBoxInside - CharacterCount(line), ' ') +
                           std::string(kDoubleVertical));
  }
  return NoticeLines{
      CheckedText(Repeat(kDoubleHorizontal, 15) + " V T Q " + Repeat(kDoubleHorizontal, 15)),
      CheckedText(std::string(kDownDoubleRight) + Repeat(kSingleHorizontal, kBoxInside) +
                  std::string(kDownDoubleLeft)),
      std::move(box_lines),
      CheckedText(std::string(kUpDoubleRight) + Repeat(kSingleHorizontal, kBoxInside) +
                  std::string(kUpDoubleLeft))};
}

}  // namespace

void ShowNotice(SessionContext& context) {
  Console& console = context.console;
  static const NoticeLines lines = BuildNoticeLines();
  console.SetCursorVisible(false);
  console.ClearScreen();

  console.MoveTo(1, 20);
  console.Print(lines.title);
  console.MoveTo(3, 28);
  console.Print(kDistributionTerms);
  console.MoveTo(4, 7);
  console.Print(lines.box_top);
  // The twelve lines fill rows 5 to 16, between the top on row 4 and the bottom on row 17; a
  // thirteenth would be overwritten by the bottom line.
  for (size_t i = 0; i < lines.box_lines.size(); ++i) {
    console.MoveTo(5 + static_cast<int>(i), 7);
    console.Print(lines.box_lines[i]);
  }
  console.MoveTo(17, 7);
  console.Print(lines.box_bottom);
  console.MoveTo(19, 27);
  console.Print(kRightsNotice);
  console.MoveTo(25, 1);
  console.Print("Hit any key to continue ...");

  WaitForKey(console);
  console.ClearScreen();
}

void ShowTitle(SessionContext& context) {
  Console& console = context.console;
  for (std::string_view line :
       {"                  T A L V O R X", "** COMPUTER IDENTIFICATION OF MICROORGANISMS **",
        "                  Experimental"}) {
    console.TabTo(15);
    PrintLine(console, line);
  }
  console.EndLine();
  // Set here along with the title, so ShowTitle has to run before any step that reads pad_blanks.
  context.pad_blanks = std::string(kPadBlankCount, ' ');
}

void AskInstructions(SessionContext& context) {
  Console& console = context.console;
  console.EndLine();
  PrintLine(console, "*INSTRUCTIONS IN THE USE OF THIS SYSTEM*? ");
  if (AskYesNo(console)) ShowInstructions(context);
}

void ShowInstructions(SessionContext& context) {
  Console& console = context.console;
  console.EndLine();
  PrintIndentedLine(console, "Welcome to T A L V O R, the computer identification system");
  PrintLine(console, "for microorganisms.  You should know some basic information about your");
  PrintLine(console, "isolate before proceeding, e.g., Gram reaction, morphology, relationship");
  PrintLine(console, "to oxygen (these latter two characters are not necessary).");
  PrintIndentedLine(console, "If you have a clinical isolate you probably should start with the");
  PrintLine(console, "Enterobacteriaceae family, followed by other Gram negatives.");
  PrintLine(console, "If you have a Gram negative isolate but are not sure where to start,");
  PrintLine(console, "try the 'Unknown Gram Negative' group.  Note: some Pseudomonas spp.");
  PrintLine(console, "are of clinical importance (exact identification should be done with");
  PrintLine(console, "the pseudomonad test battery.");
  PrintIndentedLine(console, "TALVOR does not use monothetic keys, rather it uses the method of");
  PrintLine(console,
            "Lapage et al (1970, Auto. Mechan. & Data Handling in Microbiol., Acad. Press),");
  PrintLine(console, "whereby an 'IDENTIFICATION SCORE' is generated based upon prior probability");
  PrintLine(console, "positive scores for known species.  The computer calculates the most likely");
  PrintLine(console, "identification via this Bayesean probability model.");
  PrintIndentedLine(console, "Tests can be printed either vertically or horizontally.");
  PrintLine(console, "Horizontal is easiest to read but vertical allows for backspacing");
  PrintLine(console, "to correct previous errors & is faster to enter.");
  PrintIndentedLine(console, "After the IDENTIFICATION SCORE is printed, incorrect");
  PrintLine(console, "results are printed & missing results(if any) are evaluated.");
  PrintLine(console, kStrikeAnyKey);
  // First of two stops: the text waits here so that the first part can be read before the second
  // follows.
  WaitForKey(console);
  PrintIndentedLine(console, "All isolates should be checked with PUBLISHED sources");
  PrintLine(console, "to confirm your identification.");
  PrintIndentedLine(console, "Identification of Streptomyces or non-clinical yeasts may take");
  PrintLine(console, "1-2 minutes.  There are currently 998 bacterial species and 461 yeast");
  PrintLine(console, "species (total 1459) in the system's data bases.");
  PrintLine(console, kInstructionAuthorLine);
  PrintLine(console, kInstructionAddressLine);
  PrintLine(console, "welcome via mail correspondence.  Thanks");
  PrintLine(console, std::string(66, '='));
  PrintLine(console, kStrikeAnyKey);
  WaitForKey(console);
  console.EndLine();
}

AnotherIsolate AskAnotherIsolate(SessionContext& context) {
  Console& console = context.console;
  console.EndLine();
  console.EndLine();
  console.Print("*ANOTHER ISOLATE IDENTIFICATION*?");
  // The answer is held until the echo has been submitted, so the transcript of the last isolate
  // goes to the printer even when the run ends here.
  const bool another = AskYesNo(console);
  // What the print echo collected goes to the printer now, not only at the end of the run.
  if (context.hardcopy) context.hardcopy->SubmitEcho();
  if (!another) return AnotherIsolate::kEnd;
  console.Print(std::string(65, '*'));
  console.EndLine();
  console.EndLine();
  // Asked again for each further isolate, so the choice of hardcopy can change within a run.
  AskHardcopy(context);
  console.EndLine();
  console.Print("*SAME MICROBIAL GROUP*?");
  console.EndLine();
  // Without a yes the group counts as new, and RunSession drops the loaded one.
  return AskYesNo(console) ? AnotherIsolate::kSameGroup : AnotherIsolate::kNewGroup;
}

void EndSession(SessionContext& context) {
  Console& console = context.console;
  // Rounds to the nearest second before the split into date and time, so both come from the same
  // moment: 23:59:59.7 is stamped 00:00:00 with the next day's date.
  const auto now = std::chrono::round<std::chrono::seconds>(context.now());
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  // Converts to the local time zone and writes into the caller's struct, not into a shared static
  // one.
  localtime_r(&seconds, &local);
  char date[32];
  char time[32];
  // tm_mon counts from 0 and tm_year from 1900: month 2 and year 124 print as 03 and 2024.
  std::snprintf(date, sizeof date, "%02d-%02d-%04d", local.tm_mon + 1, local.tm_mday,
                local.tm_year + 1900);
  std::snprintf(time, sizeof time, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);

  console.EndLine();
  console.TabTo(25);
  console.Print("PERFORMED ON ");
  console.Print(date);
  console.Blanks(5);
  console.Print(time);
  console.EndLine();
  // Leaves by exception because the outer loop of RunSession has no exit of its own.
  throw DialogueEnd();
}

void RunSession(SessionContext& context) {
  ShowNotice(context);
  ShowTitle(context);
  AskHardcopy(context);
  AskInstructions(context);
  for (;;) {
    const GroupChoice choice = ChooseGroup(context.console);
    // catalogue_row is read only when the user does not bring a database of their own.
    if (choice.own_database) {
      LoadOwnGroup(context);
    } else {
      LoadCatalogueGroup(context, choice.catalogue_row);
    }
    AnotherIsolate next;
    do {
      // The results must be entered before they can be scored, and the diagnosis comes after the
      // scoring. The loaded group stays in the context for the next isolate of the same group.
      OfferGroupSpeciesList(context);
      EnterGroupResults(context);
      ScoreIsolate(context);
      PrintGroupDiagnosis(context);
      next = AskAnotherIsolate(context);
      // EndSession does not return, so the while condition sees only kSameGroup or kNewGroup.
      if (next == AnotherIsolate::kEnd) EndSession(context);
    } while (next == AnotherIsolate::kSameGroup);
    // A new group: its database, results and score table go together.
    context.group.reset();
  }
}

}  // namespace talvorx
