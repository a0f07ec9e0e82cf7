/*
 * Asks the questions of an identification, then reads one result per test in the database's test
 * order. EnterResults sizes the result vector and passes it to one of two entry forms: the
 * horizontal one stores each result as it is accepted, the vertical one replaces the whole vector
 * once a complete line parses. Both ask again until the input is valid.
 */
#include "dialogue/result_entry.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/conventions.h"
#include "console/line_editor.h"
#include "text/number_text.h"
#include "text/test_heading.h"
#include "text/utf8.h"

namespace talvorx {

namespace {

// A one-key question on a line of its own.
bool AskOnALine(Console& console, std::string_view question) {
  console.EndLine();
  console.Print(question);
  console.EndLine();
  return AskYesNo(console);
}

void EnterHorizontally(Console& console, const GroupDatabase& database, IsolateResults* results) {
  for (int test = 1; test <= database.test_count; ++test) {
    console.Print(database.TestName(test));
    console.Blanks(2);
    std::optional<Result> result = ParseResult(ReadEntry(console));
    while (!result) {
      console.Print("*PLEASE ENTER ONLY A +,-, OR 0(ZERO)*");
      console.EndLine();
      result = ParseResult(ReadEntry(console));
    }
    // Tests count from 1 and results from 0; the slot exists because EnterResults has resized the
    // vector.
    results->results[static_cast<size_t>(test) - 1] = *result;
  }
}

// The heading rows: row r holds the r-th character of every test's heading.
void PrintVerticalHeadings(Console& console,
                           const std::vector<std::vector<std::string>>& headings) {
  // With the tests AB, GLUCOSE and X the rows are "AGX", "BL ", " U " and " C ", so each column
  // reads downwards as one test. Each heading must have at least kTestHeadingLength characters, as
  // r indexes all of them.
  for (size_t r = 0; r < static_cast<size_t>(kTestHeadingLength); ++r) {
    std::string row;
    for (const std::vector<std::string>& heading : headings) row += heading[r];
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
  std::vector<std::vector<std::string>> headings;
  headings.reserve(static_cast<size_t>(database.test_count));
  for (int test = 1; test <= database.test_count; ++test) {
    headings.push_back(SplitCharacters(TestHeading(database.TestName(test))));
  }
  for (;;) {
    console.EndLine();
    PrintVerticalHeadings(console, headings);
    const std::vector<std::string> line = SplitCharacters(EditTypedLine(console));
    if (line.size() != static_cast<size_t>(database.test_count)) {
      // NumberText brings the blanks around the number: 3 gives "EXACTLY 3 RESULTS".
      RefuseLine(console, "*PLEASE ENTER EXACTLY" + NumberText(database.test_count) + "RESULTS*");
      continue;
    }
    // Collected apart from *results, so a refused line leaves that unchanged. A bad code stops the
    // loop early, and the shorter vector marks the line as refused: "+ -" for three tests passes
    // the length test but stops at the blank with one result.
    std::vector<Result> typed;
    typed.reserve(line.size());
    for (const std::string& code : line) {
      const std::optional<Result> result = ParseResult(code);
      if (!result) break;
      typed.push_back(*result);
    }
    if (typed.size() == line.size()) {
      results->results = std::move(typed);
      return;
    }
    RefuseLine(console, "*ERROR, PLEASE ENTER EITHER A +, -, OR 0(ZERO)*");
  }
}

}  // namespace

void EnterResults(Console& console, const GroupDatabase& database, IsolateResults* results,
                  SessionOptions* options) {
  // Only new slots get kNotDone; slots already there keep their value until entry overwrites them.
  results->results.resize(static_cast<size_t>(database.test_count), Result::kNotDone);

  options->evaluate_missing_tests =
      AskOnALine(console, "*WOULD YOU LIKE AN EVALUATION OF YOUR MISSING TESTS*? ");
  options->vertical_entry = AskOnALine(console, "*DO YOU WISH TESTS PRINTED VERTICALLY*? ");
  console.EndLine();
  console.Print("*WHAT IS YOUR STRAIN NUMBER* ");
  options->strain_number = ReadEntry(console);

  // The size of the group overrides the answer: with 256 tests a yes still leads to entry one by
  // one, while vertical_entry stays true.
  if (!options->vertical_entry) {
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
