#include "check/file_faults.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talvorx {
namespace {

// The lines "STEM1" to "STEMcount".
std::string Lines(const std::string& stem, int count) {
  std::string text;
  for (int k = 1; k <= count; ++k) text += stem + std::to_string(k) + "\r\n";
  return text;
}

// count test names whose first four characters differ ("aaaa", "aaab", ...), one a line.
std::string DistinctHeadings(int count) {
  std::string text;
  for (int k = 0; k < count; ++k) {
    std::string name(4, 'a');
    for (int place = 3, rest = k; place >= 0; --place, rest /= 26) {
      name[static_cast<size_t>(place)] = static_cast<char>('a' + rest % 26);
    }
    text += name + "\r\n";
  }
  return text;
}

std::string Repeated(const std::string& line, int count) {
  std::string text;
  for (int k = 0; k < count; ++k) text += line;
  return text;
}

struct FormCase {
  const char* what;
  std::string organisms = "A\r\n";
  std::string tests = "T\r\n";
  std::string values = "5\r\n";
  // The catalogue row's counts; 0 for a database of the user's own, counted from its names.
  int catalogue_species = 0;
  int catalogue_tests = 0;
  Edition edition = Edition::kTalvorx2;
  std::vector<std::string> findings = {};
  bool complete = true;  // the notes can be taken
};

// Each fault at its file and line, in file and line order, and whether the files are complete
// enough for the notes.
void ExpectFindings(const FormCase& c) {
  CheckInput input;
  input.names = {"org", "tes", "dat"};
  input.bytes = {c.organisms, c.tests, c.values};
  input.counted_from_names = c.catalogue_species == 0;
  input.species_count = c.catalogue_species;
  input.test_count = c.catalogue_tests;
  input.edition = c.edition;
  std::vector<Finding> faults;
  const CheckedFiles files = ReadFilesForCheck(input, &faults);
  std::vector<std::string> lines;
  for (const Finding& fault : faults) lines.push_back(FindingLine(input, fault));
  EXPECT_EQ(lines, c.findings) << c.what;
  EXPECT_EQ(files.Complete(), c.complete) << c.what;
}

TEST(FileFaultsTest, TheItemsOfTheProbabilityFile) {
  const FormCase cases[] = {
      {.what = "a number that runs on",
       .values = "9..5\r\n",
       .findings = {"dat:1: error: \"9..5\" is not a number (species 1, test 1)"}},
      // A message quotes sixty characters of an item, whatever its length.
      {.what = "a long item",
       .values = std::string("5").append(1000000, '.').append("\r\n"),
       .findings = {std::string("dat:1: error: \"5")
                        .append(59, '.')
                        .append("\xE2\x80\xA6\" is not a number (species 1, test 1)")}},
      {.what = "a long value",
       .values = std::string("1").append(99, '0').append("\r\n"),
       .findings = {std::string("dat:1: error: value 1")
                        .append(59, '0')
                        .append("\xE2\x80\xA6 leaves a logarithm undefined: values lie above 0 "
                                "and below 10 (species 1, test 1)")}},
      {.what = "a letter for a digit",
       .tests = "T1\r\nT2\r\n",
       .values = "5,9O\r\n",
       .findings = {"dat:1: error: \"9O\" is not a number (species 1, test 2)"}},
      // Their value 0 is off the scale too, but only the first fault of a value is named.
      {.what = "empty items",
       .organisms = "A\r\nB\r\n",
       .tests = "T1\r\nT2\r\n",
       .values = "5,5\r\n,\r\n",
       .findings = {"dat:2: error: empty item, read as 0 (species 2, test 1)",
                    "dat:2: error: empty item, read as 0 (species 2, test 2)"}},
      {.what = "no values",
       .values = "",
       .findings = {"dat: error: 0 values for 1 species x 1 tests, 1 missing"},
       .complete = false},
      {.what = "a line one value short",
       .organisms = "A\r\nB\r\nC\r\n",
       .tests = "T1\r\nT2\r\nT3\r\n",
       .values = "5,5,5\r\n5,5\r\n5,5,5\r\n",
       .findings = {"dat:2: error: 2 values where most lines have 3",
                    "dat:3: error: 8 values for 3 species x 3 tests, 1 missing"},
       .complete = false},
      // Of an own database every value is looked at; of a catalogue row only those it needs.
      {.what = "values beyond the counts, own",
       .values = "5\r\nabc\r\n",
       .findings = {"dat:2: warning: values after the first 1 are not read"}},
      {.what = "values beyond the counts, catalogue",
       .values = "5\r\nabc\r\n",
       .catalogue_species = 1,
       .catalogue_tests = 1},
      // 2^16 x 2^15 is 2^31 values, one more than 32-bit counts hold; the names alone tell.
      {.what = "more values than any database may hold",
       .organisms = Lines("S", 65536),
       .tests = DistinctHeadings(32768),
       .findings = {"dat: error: 65536 species x 32768 tests need more than 2147483647 values"},
       .complete = false},
      {.what = "as many values as the dialogue loads",
       .organisms = Lines("S", 32767),
       .values = Repeated("5\r\n", 32767)},
      {.what = "one value more than the dialogue loads",
       .organisms = Lines("S", 16384),
       .tests = Lines("T", 2),
       .values = Repeated("5\r\n", 32768),
       .findings = {"dat: note: 16384 species x 2 tests make 32768 values: group 9 of the dialogue "
                    "loads at most 32767"}},
  };
  for (const FormCase& c : cases) ExpectFindings(c);
}

TEST(FileFaultsTest, TheNames) {
  const std::string thirty_nine(39, 'x');
  const FormCase cases[] = {
      {.what = "no species",
       .organisms = "",
       .findings = {"org: error: no species names"},
       .complete = false},
      {.what = "no tests",
       .tests = "",
       .findings = {"tes: error: no test names"},
       .complete = false},
      {.what = "fewer species than the catalogue row has",
       .organisms = "A\r\nB\r\n",
       .values = "5\r\n5\r\n5\r\n",
       .catalogue_species = 3,
       .catalogue_tests = 1,
       .findings = {"org:2: error: 2 species names, the catalogue row has 3"},
       .complete = false},
      // The names of a catalogue row's files after the first S or T are never read.
      {.what = "more names than the catalogue row has",
       .organisms = "A\r\nB\r\nC\r\nD\r\n",
       .tests = "T1\r\nT2\r\nT3\r\n",
       .values = "5,5\r\n5,5\r\n",
       .catalogue_species = 2,
       .catalogue_tests = 2,
       .findings = {"org:3: warning: 4 species names, the catalogue row has 2: those after the "
                    "first 2 are never read",
                    "tes:3: warning: 3 test names, the catalogue row has 2: those after the first "
                    "2 are never read"}},
      {.what = "as many names as the catalogue row has, then the end of the file",
       .organisms = "A\r\nB\r\n\x1A",
       .tests = "T1\r\n\r\n",
       .values = "5\r\n5\r\n",
       .catalogue_species = 2,
       .catalogue_tests = 1},
      {.what = "an empty name, the name after it still judged",
       .organisms = "A\r\n\r\nA\r\n",
       .values = "5\r\n5\r\n5\r\n",
       .findings = {"org:2: error: empty species name",
                    "org:3: warning: duplicate species name \"A\" (first on line 1)"}},
      {.what = "control characters",
       .organisms = "A\x01"
                    "B\r\nC\x7F\r\n",
       .tests = "T\x1B[2J\r\n",
       .values = "5\r\n5\r\n",
       .findings = {"org:1: warning: species name holds control characters",
                    "org:2: warning: species name holds control characters",
                    "tes:1: warning: test name holds control characters"}},
      // C1 as terminals read it (CSI, OSC); a byte of that value that is no UTF-8 is not one.
      {.what = "C1 control characters",
       .organisms = "CSI \xC2\x9B"
                    "2J\r\nNEL\xC2\x85\r\nno-break\xC2\xA0space\r\n",
       .tests = "OSC \xC2\x9D"
                "52\r\n",
       .values = "5\r\n5\r\n5\r\n",
       .findings = {"org:1: warning: species name holds control characters",
                    "org:2: warning: species name holds control characters",
                    "tes:1: warning: test name holds control characters"}},
      // ASCII letters only have a case; a name met twice as it stands is a duplicate.
      {.what = "species names that differ only in letter case",
       .organisms = "Escherichia coli\r\nescherichia COLI\r\nEscherichia coli\r\nCaf\xC3\xA9\r\n"
                    "CAF\xC3\x89\r\n",
       .tests = "Urease\r\nurease\r\n",
       .values = "5,5\r\n5,5\r\n5,5\r\n5,5\r\n5,5\r\n",
       .findings =
           {"org:2: warning: species names \"Escherichia coli\" (line 1) and \"escherichia "
            "COLI\" differ only in letter case",
            "org:3: warning: duplicate species name \"Escherichia coli\" (first on line 1)"}},
      // The report's name field: 39 characters in this edition, 49 in the earlier one; characters,
      // not bytes; a test name of any length.
      {.what = "a species name that fills the field", .organisms = thirty_nine + "\r\n"},
      {.what = "a species name one longer than the field",
       .organisms = thirty_nine + "x\r\n",
       .findings = {"org:1: warning: species name of 40 characters, longer than the report's "
                    "39: its score moves to the next line"}},
      {.what = "a species name of 39 characters of two bytes each",
       .organisms =
           [] {
             std::string name;
             for (int k = 0; k < 39; ++k) name += "\xC3\xA9";
             return name + "\r\n";
           }()},
      {.what = "the earlier edition's field",
       .organisms = thirty_nine + "0123456789\r\n" + thirty_nine + "0123456789x\r\n",
       .values = "5\r\n5\r\n",
       .edition = Edition::kTalvorx,
       .findings = {"org:2: warning: species name of 50 characters, longer than the report's "
                    "49: its score moves to the next line"}},
      {.what = "a long test name", .tests = thirty_nine + thirty_nine + "\r\n"},
      {.what = "long names met twice, quoted in part",
       .tests = std::string(70, 'G') + "\r\n" + std::string(70, 'G') + "\r\n" +
                std::string(61, 'L') + "a\r\n" + std::string(61, 'L') + "b\r\n",
       .values = "5,5,5,5\r\n",
       .findings = {"tes:2: warning: duplicate test name \"" + std::string(60, 'G') +
                        "\xE2\x80\xA6\" (first on line 1)",
                    "tes:4: warning: test names \"" + std::string(60, 'L') +
                        "\xE2\x80\xA6\" (line 3) and \"" + std::string(60, 'L') +
                        "\xE2\x80\xA6\" begin with the same four characters: the vertical "
                        "headings cannot tell them apart"}},
  };
  for (const FormCase& c : cases) ExpectFindings(c);
}

}  // namespace
}  // namespace talvorx
