// The same three files through each reader of database files, each with its own rules: the
// loader (counts from a catalogue row, here 2 x 2), group 9 of the dialogue, identify --files and
// check. Each gives its own first fault, or none; identify --files gives check's first error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/database_check.h"
#include "cli/options.h"
#include "console/console.h"
#include "console/transcript.h"
#include "db/loader.h"
#include "dialogue/own_database.h"
#include "run/run_end.h"
#include "source/database_source.h"
#include "tests/memory_keyboard.h"
#include "tests/test_folder.h"

namespace talvorx {
namespace {

struct FaultCase {
  std::string organisms, tests, values;
  std::string keys;      // typed in group 9
  std::string loader;    // the load fault's report; empty when the database loads
  std::string group9;    // the last two lines group 9 shows
  std::string identify;  // identify --files' message; empty when the database loads
  std::string check;     // check's first error or warning; empty when there is none
};

const std::string kKeys = "org\nytes\nydat\n";

const FaultCase kCases[] = {
    {"A\r\nB\r\n", "T1\r\nT2\r\n", "5,5\r\n5,5\r\n", kKeys, "",
     "What is your PROBABILITY DATA file? dat / DATA ARE COMPLETE", "", ""},
    // A value off the scale: the loader takes it as it stands.
    {"A\r\nB\r\n", "T1\r\nT2\r\n", "5,12.5\r\n5,5\r\n", kKeys, "",
     "WRONG DATA FORMAT IN FILE dat /  12.5 ",
     "dat:1: error: value 12.5 leaves a logarithm undefined: values lie above 0 and below 10 "
     "(species 1, test 2)",
     "dat:1: error: value 12.5 leaves a logarithm undefined: values lie above 0 and below 10 "
     "(species 1, test 2)"},
    // A word reads as 0, which group 9 refuses; identify refuses it as check names it.
    {"A\r\nB\r\n", "T1\r\nT2\r\n", "5,5\r\nabc,5\r\n", kKeys, "",
     "WRONG DATA FORMAT IN FILE dat /  0 ",
     "dat:2: error: \"abc\" is not a number (species 2, test 1)",
     "dat:2: error: \"abc\" is not a number (species 2, test 1)"},
    // A number followed by letters passes the loader and group 9; identify refuses it as check
    // names it.
    {"A\r\nB\r\n", "T1\r\nT2\r\n", "5,5\r\n1.5x,5\r\n", kKeys, "",
     "What is your PROBABILITY DATA file? dat / DATA ARE COMPLETE",
     "dat:2: error: \"1.5x\" is not a number (species 2, test 1)",
     "dat:2: error: \"1.5x\" is not a number (species 2, test 1)"},
    {"A\r\nB\r\n", "T1\r\nT2\r\n", "5,5\r\n5\r\n", kKeys, "Input past end of file: dat",
     "INSUFFICIENT DATA, YOU ARE MISSING  1  RESULTS / THERE WERE ONLY  3 DATA",
     "dat:2: error: 3 values for 2 species x 2 tests, 1 missing",
     "dat:2: error: 3 values for 2 species x 2 tests, 1 missing"},
    // A third name: the catalogue's counts read only the first two.
    {"A\r\nB\r\nC\r\n", "T1\r\nT2\r\n", "5,5\r\n5,5\r\n", kKeys, "",
     "INSUFFICIENT DATA, YOU ARE MISSING  2  RESULTS / THERE WERE ONLY  4 DATA",
     "dat:2: error: 4 values for 3 species x 2 tests, 2 missing",
     "dat:2: error: 4 values for 3 species x 2 tests, 2 missing"},
    // An empty name is a name like any other, but for identify and check.
    {"A\r\n\r\n", "T1\r\nT2\r\n", "5,5\r\n5,5\r\n", kKeys, "",
     "What is your PROBABILITY DATA file? dat / DATA ARE COMPLETE",
     "org:2: error: empty species name", "org:2: error: empty species name"},
    {"", "T1\r\nT2\r\n", "5,5\r\n5,5\r\n", "org\nn", "Input past end of file: org",
     "What is your ORGANISM NAME file? org / WANT TO TRY ANOTHER FILE NAME?",
     "org: no names, or more than 16777216", "org: error: no species names"},
    {"A\r\nB\r\n", "T1\r\nT2\r\n", "\x1A", kKeys + "n", "Input past end of file: dat",
     "What is your PROBABILITY DATA file? dat / WANT TO TRY ANOTHER FILE NAME?", "dat: no values",
     "dat: error: 0 values for 2 species x 2 tests, 4 missing"},
};

// The last two lines of the transcript that hold anything, joined by " / ".
std::string LastTwoLines(const std::string& transcript) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < transcript.size()) {
    size_t end = transcript.find('\n', start);
    if (end == std::string::npos) end = transcript.size();
    if (end > start) lines.push_back(transcript.substr(start, end - start));
    start = end + 1;
  }
  if (lines.size() < 2) return "";
  return lines[lines.size() - 2] + " / " + lines.back();
}

TEST(DatabaseFaults, EachReaderGivesItsOwnFirstFaultForTheSameFiles) {
  for (const FaultCase& c : kCases) {
    SCOPED_TRACE(c.organisms + "|" + c.tests + "|" + c.values);
    TestFolder folder;
    CurrentFolder here(folder.path());
    folder.Write("org", c.organisms);
    folder.Write("tes", c.tests);
    folder.Write("dat", c.values);

    GroupDatabase database;
    const auto load_fault = LoadGroupDatabase(NamedDatabaseFiles("org", "tes", "dat"), 2, 2,
                                              std::string(kPadBlankCount, ' '), &database);
    EXPECT_EQ(load_fault ? FileFaultReport(*load_fault) : "", c.loader);

    MemoryKeyboard keyboard(c.keys);
    Transcript transcript;
    Console console(transcript, keyboard);
    try {
      DefineOwnDatabase(console, Edition::kTalvorx2);
    } catch (const RunEnd& end) {
      EXPECT_EQ(end.exit_status, 0);
    }
    EXPECT_EQ(LastTwoLines(transcript.text()), c.group9);

    OpenedDatabase opened;
    const auto identify_fault =
        OpenDatabase({0, {"org", "tes", "dat"}}, Edition::kTalvorx2, false, &opened);
    EXPECT_EQ(identify_fault.value_or(""), c.identify);

    CheckInput input;
    input.names = {"org", "tes", "dat"};
    input.bytes = {c.organisms, c.tests, c.values};
    const CheckResult result = CheckDatabaseFiles(input);
    std::string first;
    for (const Finding& finding : result.findings) {
      if (finding.severity != Severity::kNote) {
        first = FindingLine(input, finding);
        break;
      }
    }
    EXPECT_EQ(first, c.check);
  }
}

}  // namespace
}  // namespace talvorx
