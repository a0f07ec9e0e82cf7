/*
 * Turns single keys and typed lines into the answers a dialogue needs. A typed entry passes
 * through the line editor and then the item rules, and the prompt repeats until they accept it;
 * yes/no questions and pauses take one key from the console and bypass the editor.
 */
#include "console/conventions.h"

#include "console/line_editor.h"
#include "text/utf8.h"

namespace talvorx {

std::string FoldFirst(std::string_view text) {
  if (text.empty()) return " ";
  const unsigned char first = static_cast<unsigned char>(text[0]);
  if (first >= 0x80) return FirstCharacters(text, 1);
  return std::string(1, static_cast<char>(first | 0x20));
}

// A key without a character reads as character 0, which folds to a blank and so counts as no.
bool AskYesNo(Console& console) { return FoldFirst(console.ReadKeyChar()) == "y"; }

void WaitForKey(Console& console) { console.WaitKey(); }

bool ParseEntryItem(std::string_view line, std::string* item) {
  auto is_skipped = [](char c) { return c == ' ' || c == '\t' || c == '\n'; };
  size_t pos = 0;
  while (pos < line.size() && is_skipped(line[pos])) ++pos;
  if (pos < line.size() && line[pos] == '"') {
    const size_t close = line.find('"', pos + 1);
    if (close == std::string_view::npos) {
      *item = std::string(line.substr(pos + 1));
      return true;
    }
    *item = std::string(line.substr(pos + 1, close - pos - 1));
    // The item is already stored when text behind the closing quote is refused, so it counts only
    // with a true result.
    for (size_t k = close + 1; k < line.size(); ++k) {
      if (!is_skipped(line[k])) return false;
    }
    return true;
  }
  const size_t comma = line.find(',', pos);
  if (comma != std::string_view::npos) return false;
  // Trailing blanks are cut but a trailing tab stays, although leading tabs are skipped.
  std::string_view rest = line.substr(pos);
  while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
  *item = std::string(rest);
  return true;
}

std::string ReadEntry(Console& console) {
  for (;;) {
    console.Write("? ");
    const std::string line = EditTypedLine(console);
    console.EndLine();
    std::string item;
    if (ParseEntryItem(line, &item)) return item;
    // The cursor is already at column 1, so this leaves an empty line above the message.
    console.EndLine();
    console.Print("Redo from start");
    console.EndLine();
  }
}

void PageBreak(Console& console, int line_number) {
  if (line_number % 20 != 0) return;
  console.Print("HIT ANY KEY CONTINUE...");
  console.EndLine();
  WaitForKey(console);
}

}  // namespace talvorx
