#include "dialogue/result_entry.h"

#include <string>
#include <vector>

#include "console/conventions.h"
#include "console/line_editor.h"
#include "text/number_text.h"
#include "text/utf8.h"

namespace talvorx {

namespace {

bool IsResult(std::string_view text) { return text == "+" || text == "-" || text == "0"; }

// A one-key question on a line of its own; returns the folded key.
std::string AskOneKey(Console& console, std::string_view question) {
  console.EndLine();
  console.Print(question);
  console.EndLine();
  return FoldFirst(console.ReadKeyChar());
}

void EnterHorizontally(Console& console, const GroupDatabase& database, IsolateResults* results) {
  for (int test = 1; test <= database.test_count; ++test) {
    console.Print(database.TestName(test));
    console.Blanks(2);
    std::string reply = ReadEntry(console);
    while (!IsResult(reply)) {
      console.Print("*PLEASE ENTER ONLY A +,-, OR 0(ZERO)*");
      console.EndLine();
      reply = ReadEntry(console);
    }
    results->results[test - 1] = reply;
  }
}

// The four heading rows: row r holds the r-th character of every test name, or a blank.
void PrintVerticalHeadings(Console& console, const std::vector<std::vector<std::string>>& names) {
  for (size_t r = 0; r < 4; ++r) {
    std::string row;
    for (const std::vector<std::string>& name : names) row += r < name.size() ? name[r] : " ";
    console.Write(row);
    console.EndLine();
  }
}

// Ends the typed line, writes the message and an empty line.
void RefuseLine(Console& console, std::string_view message) {
  console.EndLine();
  console.Print(message);
  console.EndLine();
  console.EndLine();
}

// Leaves the cursor behind the accepted line; the report's opening ends it.
void EnterVertically(Console& console, const GroupDatabase& database, IsolateResults* results) {
  std::vector<std::vector<std::string>> names;
  names.reserve(static_cast<size_t>(database.test_count));
  for (int test = 1; test <= database.test_count; ++test) {
    names.push_back(SplitCharacters(database.TestName(test)));
  }
  for (;;) {
    console.EndLine();
    PrintVerticalHeadings(console, names);
    const std::vector<std::string> line = SplitCharacters(EditTypedLine(console));
    if (line.size() != static_cast<size_t>(database.test_count)) {
      RefuseLine(console, "*PLEASE ENTER EXACTLY" + NumberText(database.test_count) + "RESULTS*");
      continue;
    }
    bool valid = true;
    for (size_t k = 0; k < line.size() && valid; ++k) {
      valid = IsResult(line[k]);
      if (valid) results->results[k] = line[k];
    }
    if (valid) return;
    RefuseLine(console, "*ERROR, PLEASE ENTER EITHER A +, -, OR 0(ZERO)*");
  }
}

}  // namespace

void EnterResults(Console& console, const GroupDatabase& database, IsolateResults* results,
                  SessionOptions* options) {
  results->results.resize(static_cast<size_t>(database.test_count), "0");

  options->evaluate_missing_tests =
      AskOneKey(console, "*WOULD YOU LIKE AN EVALUATION OF YOUR MISSING TESTS*? ");
  options->vertical_entry = AskOneKey(console, "*DO YOU WISH TESTS PRINTED VERTICALLY*? ");
  console.EndLine();
  console.Print("*WHAT IS YOUR STRAIN NUMBER* ");
  options->strain_number = ReadEntry(console);

  if (options->vertical_entry != "y") {
    EnterHorizontally(console, database, results);
  } else if (database.test_count > kMostTestsOnOneLine) {
    // One typed line holds at most 255 characters, so such a line could never be complete.
    console.Print("*MORE THAN 255 TESTS, PLEASE ENTER THEM ONE BY ONE*");
    console.EndLine();
    EnterHorizontally(console, database, results);
  } else {
    EnterVertically(console, database, results);
  }
}

}  // namespace talvorx
