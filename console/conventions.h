// The input conventions every dialogue shares: one-key yes/no answers, waits for any key, typed
// entries behind "? " with their item rules, and the pause after every 20th line of a listing.
#ifndef TALVORX_CONSOLE_CONVENTIONS_H_
#define TALVORX_CONSOLE_CONVENTIONS_H_

#include <string>
#include <string_view>

#include "console/console.h"

namespace talvorx {

// The first character of text with bit 0x20 set ("Y" gives "y"), or a blank for the empty
// text. A character outside ASCII is returned as it is.
std::string FoldFirst(std::string_view text);

// Reads one key without echo; yes exactly when it is "y" or "Y".
bool AskYesNo(Console& console);
// Waits for any key, with or without a character, and discards it.
void WaitForKey(Console& console);

// Reads a typed line behind "? " and returns its one item; a line the item rules refuse gets
// "Redo from start" and the prompt again.
std::string ReadEntry(Console& console);

// The item rules of a typed line. Returns false when the line must be typed again: an unquoted
// item ended by a comma, or something other than blanks behind a closing quote.
bool ParseEntryItem(std::string_view line, std::string* item);

// Called after line i (counted from 1) of a listing: after every 20th line it pauses.
void PageBreak(Console& console, int line_number);

}  // namespace talvorx

#endif  // TALVORX_CONSOLE_CONVENTIONS_H_
