#include "check/database_notes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "check/file_faults.h"
#include "ident/report_findings.h"
#include "ident/separation.h"

namespace talvorx {
namespace {

// The lines "STEM1" to "STEMcount".
std::string Lines(const std::string& stem, int count) {
  std::string text;
  for (int k = 1; k <= count; ++k) text += stem + std::to_string(k) + "\r\n";
  return text;
}

// The files of an own database of the given rows, one line a species, named S1, S2 ...
CheckInput InputOf(const std::vector<std::string>& rows, int tests) {
  CheckInput input;
  input.names = {"org", "tes", "dat"};
  input.bytes[0] = Lines("S", static_cast<int>(rows.size()));
  input.bytes[1] = Lines("T", tests);
  for (const std::string& row : rows) input.bytes[2] += row + "\r\n";
  return input;
}

// Every note on the database, in order, for files without a fault.
std::vector<std::string> Notes(const std::vector<std::string>& rows, int tests) {
  const CheckInput input = InputOf(rows, tests);
  std::vector<Finding> faults;
  CheckedFiles files = ReadFilesForCheck(input, &faults);
  EXPECT_TRUE(faults.empty()) << FindingLine(input, faults.front());
  EXPECT_TRUE(files.Complete());
  std::vector<std::string> notes;
  CheckCounts counts;
  const FindingSink sink = [&](const Finding& finding) {
    notes.push_back(FindingLine(input, finding));
    return true;
  };
  FindingCounter counter(sink, &counts);
  EXPECT_TRUE(TakeNotes(&files, input.edition, &counter));
  EXPECT_EQ(counts.notes, static_cast<int>(notes.size()));
  return notes;
}

// The notes that hold text.
std::vector<std::string> NotesHolding(const std::vector<std::string>& notes,
                                      const std::string& text) {
  std::vector<std::string> holding;
  for (const std::string& note : notes) {
    if (note.find(text) != std::string::npos) holding.push_back(note);
  }
  return holding;
}

TEST(DatabaseNotesTest, APairIsNotedWhenNoTestOfTheRowSeparatesIt) {
  const std::string not_separated =
      "org:2: note: \"S1\" and \"S2\": no test separates them by more than 6.5";
  const struct {
    const char* first;
    const char* second;
    std::vector<std::string> notes;
  } cases[] = {
      // One test that separates is enough, the first or the last.
      {"9.9,5,5", "0.1,5,5", {}},
      {"5,5,9.9", "5,5,0.1", {}},
      // A difference of exactly the bound, on the last test.
      {"5,5,7.5", "5,5,1", {not_separated}},
      {"5,5,1", "5,5,7.5", {not_separated}},
      // Rows that differ by a thousandth are not identical.
      {"5,5,5", "5,5,5.001", {not_separated}},
      {"5,5,5",
       "5,5,5",
       {"org:2: note: \"S1\" and \"S2\": identical rows, no test separates them"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NotesHolding(Notes({c.first, c.second}, 3), "separates"), c.notes)
        << c.first << " / " << c.second;
  }
}

// Ten partners of a species are named, the rest counted on its own line.
TEST(DatabaseNotesTest, TenPartnersAreNamedAndTheRestCounted) {
  const struct {
    int species;  // all alike
    std::vector<std::string> counted;
  } cases[] = {
      {11, {}},
      {12,
       {"org:1: note: \"S1\" and 1 more species listed after it: no test separates them by "
        "more than 6.5"}},
      {14,
       {"org:1: note: \"S1\" and 3 more species listed after it: no test separates them by "
        "more than 6.5"}},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> notes = Notes(std::vector<std::string>(c.species, "5"), 1);
    EXPECT_EQ(NotesHolding(notes, "note: \"S1\" and \"").size(), 10u) << c.species;
    EXPECT_EQ(NotesHolding(NotesHolding(notes, "org:1:"), "more species"), c.counted) << c.species;
  }
}

// The notes on pairs found by comparing every pair on every test with the rule, from the values
// the check read.
std::vector<std::string> PairByPairNotes(const std::vector<float>& read, size_t species,
                                         size_t tests) {
  const auto name = [](size_t i) { return "\"S" + std::to_string(i + 1) + "\""; };
  const std::string bound = " by more than 6.5";
  std::vector<std::string> notes;
  for (size_t a = 0; a < species; ++a) {
    size_t partners = 0;
    for (size_t b = a + 1; b < species; ++b) {
      bool separated = false;
      bool identical = true;
      for (size_t j = 0; j < tests; ++j) {
        const float first = read[a * tests + j];
        const float second = read[b * tests + j];
        separated =
            separated || SeparationSign(ShownProbability(first), ShownProbability(second)) != 0;
        identical = identical && first == second;
      }
      if (separated) continue;
      if (++partners > 10) continue;
      notes.push_back("org:" + std::to_string(b + 1) + ": note: " + name(a) + " and " + name(b) +
                      (identical ? ": identical rows, no test separates them"
                                 : ": no test separates them" + bound));
    }
    if (partners > 10) {
      notes.push_back("org:" + std::to_string(a + 1) + ": note: " + name(a) + " and " +
                      std::to_string(partners - 10) +
                      " more species listed after it: no test separates them" + bound);
    }
  }
  return notes;
}

// Random databases of values with two decimals, of values at the bound and of a few values
// only (so that species have more partners than are named): the notes on pairs are those of
// comparing every pair on every test, in the same order.
TEST(DatabaseNotesTest, PairNotesAreThoseOfComparingEveryPairOnEveryTest) {
  const std::vector<std::string> edges = {"9.55", "3.05", "9.99", "3.49", "3.5",  "6.5",  "0.01",
                                          "5",    "9.5",  "3",    "7.5",  "1",    "6.51", "3.04",
                                          "9.54", "3.06", "9.56", "3.48", "9.98", "6.49"};
  const std::vector<std::string> few = {"1.5", "5", "8", "9.99"};
  const struct {
    int species;
    int tests;
  } shapes[] = {{12, 1}, {40, 2}, {70, 3}, {130, 1}, {90, 6}, {60, 20}};
  std::mt19937 random(29);
  for (int kind = 0; kind < 3; ++kind) {
    for (const auto& shape : shapes) {
      std::vector<std::string> rows;
      for (int i = 0; i < shape.species; ++i) {
        std::string row;
        for (int j = 0; j < shape.tests; ++j) {
          char two_decimals[8];
          std::snprintf(two_decimals, sizeof two_decimals, "%.2f",
                        static_cast<double>(1 + random() % 999) / 100.0);
          row += (j > 0 ? "," : "") + (kind == 0   ? std::string(two_decimals)
                                       : kind == 1 ? edges[random() % edges.size()]
                                                   : few[random() % few.size()]);
        }
        rows.push_back(row);
      }
      const CheckInput input = InputOf(rows, shape.tests);
      std::vector<Finding> faults;
      const CheckedFiles files = ReadFilesForCheck(input, &faults);
      ASSERT_TRUE(faults.empty()) << FindingLine(input, faults.front());
      EXPECT_EQ(NotesHolding(Notes(rows, shape.tests), "separates"),
                PairByPairNotes(files.values, static_cast<size_t>(shape.species),
                                static_cast<size_t>(shape.tests)))
          << "kind " << kind << ", " << shape.species << " x " << shape.tests;
    }
  }
}

// Each species' typical isolate, "+" where its value is above 5, not done where it is exactly 5,
// scored against them all.
TEST(DatabaseNotesTest, EachTypicalIsolateIsScoredAgainstEverySpecies) {
  std::vector<std::string> a_few_near_the_top = {"5.01,5.01", "9.99,9.99"};
  a_few_near_the_top.insert(a_few_near_the_top.end(), 40, "9.9,9.9");
  const struct {
    const char* what;
    std::vector<std::string> rows;
    int tests;
    std::string species;  // the note on S1 ...
    std::vector<std::string> notes;
  } cases[] = {
      // Just above half the scale "+" is typical: 0.501 against 0.49.
      {"just above half the scale",
       {"5.01", "4.9"},
       1,
       "S1",
       {"org:1: note: typical isolate of \"S1\": identification score 0.506"}},
      // Exactly half the scale (also "no data") makes neither result typical: the test is not
      // done. With "+" on both, S2 would be ranked first (0.225 against 0.784).
      {"half the scale",
       {"5,5,9", "9.9,9.9,8"},
       3,
       "S1",
       {"org:1: note: typical isolate of \"S1\": identification score 0.529"}},
      {"another species ranked first",
       {"9", "9.9"},
       1,
       "S1",
       {"org:1: note: typical isolate of \"S1\" is not ranked first: its score 0.476, first "
        "\"S2\" 0.524"}},
      {"the own score below the threshold, another's above it",
       a_few_near_the_top,
       2,
       "S1",
       {"org:1: note: typical isolate of \"S1\" is not ranked first: its score below 0.010, "
        "first \"S2\" 0.025"}},
      {"the own score between others'",
       a_few_near_the_top,
       2,
       "S3",
       {"org:3: note: typical isolate of \"S3\" is not ranked first: its score 0.024, first "
        "\"S2\" 0.025"}},
      {"no species reaching the threshold",
       std::vector<std::string>(101, "5"),
       1,
       "S1",
       {"org:1: note: typical isolate of \"S1\" is not ranked first: its score below 0.010"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NotesHolding(Notes(c.rows, c.tests), "typical isolate of \"" + c.species + "\""),
              c.notes)
        << c.what;
  }
}

// A note quotes sixty characters of a name, however long the name.
TEST(DatabaseNotesTest, ANoteQuotesSixtyCharactersOfAName) {
  const std::string long_name(200, 'a');
  const std::string quoted = std::string(60, 'a') + "\xE2\x80\xA6";
  CheckInput input = InputOf({"9", "9"}, 1);
  input.bytes[0] = long_name + "1\r\n" + long_name + "2\r\n";
  std::vector<Finding> faults;
  CheckedFiles files = ReadFilesForCheck(input, &faults);
  std::vector<std::string> notes;
  const FindingSink sink = [&](const Finding& finding) {
    notes.push_back(FindingLine(input, finding));
    return true;
  };
  CheckCounts counts;
  FindingCounter counter(sink, &counts);
  ASSERT_TRUE(TakeNotes(&files, input.edition, &counter));
  EXPECT_EQ(notes,
            (std::vector<std::string>{
                "org:2: note: \"" + quoted + "\" and \"" + quoted +
                    "\": identical rows, no test separates them",
                "org:1: note: typical isolate of \"" + quoted + "\": identification score 0.500",
                "org:2: note: typical isolate of \"" + quoted +
                    "\" is not ranked first: its score 0.500, first \"" + quoted + "\" 0.500"}));
}

// A note refused stops the notes there.
TEST(DatabaseNotesTest, ANoteRefusedStopsTheNotes) {
  const CheckInput input = InputOf({"5", "5", "5"}, 1);
  std::vector<Finding> faults;
  CheckedFiles files = ReadFilesForCheck(input, &faults);
  int handed = 0;
  const FindingSink sink = [&](const Finding&) { return ++handed < 2; };
  CheckCounts counts;
  FindingCounter counter(sink, &counts);
  EXPECT_FALSE(TakeNotes(&files, input.edition, &counter));
  EXPECT_EQ(handed, 2);
  EXPECT_EQ(counts.notes, 1);
  EXPECT_TRUE(counts.stopped);
}

}  // namespace
}  // namespace talvorx
