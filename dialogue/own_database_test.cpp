/*
 * Runs the dialogue for a user's own database on real files in a test folder, through
 * LoadOwnGroup, so that the questions, the counts and the loading are checked together. The
 * fixture writes three good files; a test replaces or adds files, types the whole run's keys in
 * advance and compares the complete transcript. Run tells a returned dialogue from an ended one by
 * its result. Each test is run for both editions, which differ here in whether values outside the
 * scale are refused.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/transcript.h"
#include "db/loader.h"
#include "dialogue/group_steps.h"
#include "run/run_end.h"
#include "tests/memory_keyboard.h"
#include "tests/test_folder.h"

namespace talvorx {
namespace {

// The last line is ended too, and that gives exactly count names, not one more.
std::string Lines(const std::string& stem, int count) {
  std::string text;
  for (int k = 1; k <= count; ++k) text += stem + std::to_string(k) + "\r\n";
  return text;
}

// One value per line.
std::string Column(int count, const std::string& value = "5") {
  std::string text;
  for (int k = 1; k <= count; ++k) text += value + "\r\n";
  return text;
}

// Ten values a line, separated by commas.
std::string Values(int count, const std::string& value = "5") {
  std::string text;
  // Every tenth value ends its line and the others are followed by a comma. A count such as 126
  // thus ends in a comma, and text added behind it starts a new value.
  for (int k = 1; k <= count; ++k) text += value + (k % 10 == 0 ? "\r\n" : ",");
  return text;
}

const std::string kCorrect = "\nIS THIS CORRECT?\n";
const std::string kRetry = "\nWANT TO TRY ANOTHER FILE NAME?\n";
const std::string kNotFound = "\nCOULD NOT FIND THAT FILE NAME\n";
// Shown after the dialogue is complete, so in a transcript it marks that loading was reached.
const std::string kLoading = "\n*ONE MOMENT, LOADING DATA BASES*\n";
const std::string kComplete = "\nDATA ARE COMPLETE\n";

// The question itself is printed without its mark; the "? " and the typed name are added when the
// entry is read.
std::string OrganismQuestion(const std::string& typed) {
  return "\nWhat is your ORGANISM NAME file? " + typed + "\n";
}
std::string TestQuestion(const std::string& typed) {
  return "\nWhat is your TEST NAME file? " + typed + "\n";
}
std::string ProbabilityQuestion(const std::string& typed) {
  return "\nWhat is your PROBABILITY DATA file? " + typed + "\n";
}
// The number carries a blank on each side and the text after it starts with another, hence two
// blanks before MICROORGANISM.
std::string SpeciesCount(int s) { return "\n " + std::to_string(s) + "  MICROORGANISM NAMES\n"; }
std::string TestCount(int t) { return "\n " + std::to_string(t) + "  TEST NAMES FOUND\n"; }

// The console is built on the transcript and the keyboard, and the context on the console, so
// these members must stay in this order.
class OwnDatabaseTest : public ::testing::TestWithParam<Edition> {
 protected:
  OwnDatabaseTest() : console_(transcript_, keyboard_), context_(console_, GetParam()) {
    context_.pad_blanks = std::string(kPadBlankCount, ' ');
    organisms_ = folder_.Write("org.dat", Lines("Species ", 42));
    tests_ = folder_.Write("tes.dat", Lines("Test ", 3));
    // One value for each of the 42 species in each of the 3 tests, 126 in all.
    values_ = folder_.Write("dat.dat", Values(42 * 3));
  }

  // Runs the dialogue on the typed keys; returns the exit status when the run ended, -1 when
  // the dialogue returned.
  int Run(const std::string& keys) {
    // When the dialogue returns, all typed keys must have been read, which catches a question
    // skipped or asked too often. When the run ends early, keys may be left, so tests can type the
    // full set even if the end comes sooner. An ended run must carry no message.
    keyboard_.Type(keys);
    try {
      LoadOwnGroup(context_);
    } catch (const RunEnd& end) {
      EXPECT_EQ(end.message, "");
      return end.exit_status;
    }
    EXPECT_EQ(keyboard_.keys_left(), 0u);
    return -1;
  }

  // The transcript of a run that counts the three default files and loads them.
  std::string GoodRun() const {
    return OrganismQuestion(organisms_) + SpeciesCount(42) + kCorrect + TestQuestion(tests_) +
           TestCount(3) + kCorrect + ProbabilityQuestion(values_) + kComplete + kLoading;
  }
  // A file name is ended by Enter, while the y is a single key without one. No y follows the third
  // name, as the values are checked without a confirmation.
  std::string GoodKeys() const { return organisms_ + "\ny" + tests_ + "\ny" + values_ + "\n"; }

  TestFolder folder_;
  Transcript transcript_;
  MemoryKeyboard keyboard_;
  Console console_;
  SessionContext context_;
  std::string organisms_, tests_, values_;
};

// Looks up the last species and the first test by number, which shows that numbering starts at 1
// and that no name was dropped.
TEST_P(OwnDatabaseTest, CountsConfirmsAndLoadsTheThreeFiles) {
  EXPECT_EQ(Run(GoodKeys()), -1);
  EXPECT_EQ(transcript_.text(), GoodRun());
  ASSERT_TRUE(context_.group.has_value());
  EXPECT_EQ(context_.group->database.species_count, 42);
  EXPECT_EQ(context_.group->database.test_count, 3);
  EXPECT_EQ(context_.group->database.SpeciesName(42), "Species 42");
  EXPECT_EQ(context_.group->database.TestName(1), "Test 1");
}

// The added empty line turns 42 names into 43. The n then ends the run before the test file is
// asked for, and no group is set.
TEST_P(OwnDatabaseTest, AFinalEmptyLineIsOneMoreName) {
  folder_.Write("org.dat", Lines("Species ", 42) + "\r\n");
  EXPECT_EQ(Run(organisms_ + "\nn"), 0);
  EXPECT_EQ(transcript_.text(), OrganismQuestion(organisms_) + SpeciesCount(43) + kCorrect);
  EXPECT_FALSE(context_.group.has_value());
}

TEST_P(OwnDatabaseTest, ANoToACountEndsTheRunAtOnce) {
  EXPECT_EQ(Run(organisms_ + "\ny" + tests_ + "\nN"), 0);
  EXPECT_EQ(transcript_.text(), OrganismQuestion(organisms_) + SpeciesCount(42) + kCorrect +
                                    TestQuestion(tests_) + TestCount(3) + kCorrect);
}

// Each case types one bad name, says yes to the retry and goes on with the good keys, so the rest
// of the transcript must equal a good run. Only a missing name in an existing folder is reported
// as not found. The file that begins with Ctrl+Z has no names, since the text ends at that
// character.
TEST_P(OwnDatabaseTest, FailedFilesAreAskedForAgain) {
  const std::string missing = folder_.File("missing.dat");
  const std::string empty = folder_.Write("empty.dat", "");
  const std::string blanks_only = folder_.Write("ctrlz.dat",
                                                "\x1A"
                                                "Species\r\n");
  const std::string no_folder = folder_.File("nowhere/org.dat");
  const std::string folder = folder_.path().string();
  struct RetryCase {
    std::string typed;  // at the organism-name question, before the good name
    std::string messages;
  };
  const RetryCase cases[] = {
      {missing, kNotFound + kRetry}, {"", kRetry},        {empty, kRetry},
      {blanks_only, kRetry},         {no_folder, kRetry}, {folder, kRetry},
  };
  for (const RetryCase& c : cases) {
    // Empties the transcript and drops the loaded group, so that a case cannot pass on what the
    // one before it left.
    transcript_.TakeText();
    context_.group.reset();
    EXPECT_EQ(Run(c.typed + "\ny" + GoodKeys()), -1) << c.typed;
    EXPECT_EQ(transcript_.text(), OrganismQuestion(c.typed) + c.messages + GoodRun()) << c.typed;
  }
}

// Only the question that failed is asked again; the confirmed species count is neither shown nor
// confirmed a second time.
TEST_P(OwnDatabaseTest, ARetryOfALaterFileKeepsTheEarlierCounts) {
  const std::string missing = folder_.File("missing.dat");
  EXPECT_EQ(
      Run(organisms_ + "\ny" + missing + "\ny" + tests_ + "\ny" + missing + "\nY" + values_ + "\n"),
      -1);
  EXPECT_EQ(transcript_.text(), OrganismQuestion(organisms_) + SpeciesCount(42) + kCorrect +
                                    TestQuestion(missing) + kNotFound + kRetry +
                                    TestQuestion(tests_) + TestCount(3) + kCorrect +
                                    ProbabilityQuestion(missing) + kNotFound + kRetry +
                                    ProbabilityQuestion(values_) + kComplete + kLoading);
  ASSERT_TRUE(context_.group.has_value());
  EXPECT_EQ(context_.group->database.species_count, 42);
}

// The empty name is tried like any other and fails without the not-found line. The x counts as a
// no.
TEST_P(OwnDatabaseTest, ANoToTheRetryEndsTheRun) {
  EXPECT_EQ(Run("\nx"), 0);
  EXPECT_EQ(transcript_.text(), OrganismQuestion("") + kRetry);
}

// Takes both limits in one run. 32,768 names are refused at once, and 32,767 are accepted, but
// with 3 tests they call for 98,301 values. The value file can be read, yet the step fails with
// the plain retry question, and the n ends the run.
TEST_P(OwnDatabaseTest, CountsBeyondTheSixteenBitLimitAreFailures) {
  const std::string many = folder_.Write("many.dat", Lines("S", 32768));
  const std::string most = folder_.Write("most.dat", Lines("S", 32767));
  EXPECT_EQ(Run(many + "\ny" + most + "\ny" + tests_ + "\ny" + values_ + "\nn"), 0);
  // 32,767 names are counted; with 3 tests the product is beyond the limit.
  EXPECT_EQ(transcript_.text(), OrganismQuestion(many) + kRetry + OrganismQuestion(most) +
                                    SpeciesCount(32767) + kCorrect + TestQuestion(tests_) +
                                    TestCount(3) + kCorrect + ProbabilityQuestion(values_) +
                                    kRetry);
}

// Only the first 126 values count, so even "0" and "word" behind them go unchecked in both
// editions.
TEST_P(OwnDatabaseTest, TooManyValuesAreIgnoredAndTooFewEndTheRun) {
  // The literal after Ctrl+Z is split in two because a hex escape takes in every hex digit that
  // follows it; joined up, the zero would become part of the escape.
  const std::pair<std::string, std::string> complete[] = {
      {"exact", Values(126)},
      {"five more", Values(126) + "12.5 0 word 7 8"},
      {"then Ctrl+Z", Values(126) + "\x1A"
                                    "0 0 0"},
      {"one per line", Column(126)},
  };
  for (const auto& [label, bytes] : complete) {
    folder_.Write("dat.dat", bytes);
    transcript_.TakeText();
    context_.group.reset();
    EXPECT_EQ(Run(GoodKeys()), -1) << label;
    EXPECT_EQ(transcript_.text(), GoodRun()) << label;
  }
}

// Ten species and 20 tests call for 200 values, so 150 leave 50 missing and 199 leave 1.
TEST_P(OwnDatabaseTest, InsufficientDataShowsWhatIsMissing) {
  folder_.Write("org.dat", Lines("S", 10));
  folder_.Write("tes.dat", Lines("T", 20));
  const std::pair<std::string, std::string> cases[] = {
      {Values(150),
       "\nINSUFFICIENT DATA, YOU ARE MISSING  50  RESULTS\n"
       "\nTHERE WERE ONLY  150 DATA\n"},
      // A Ctrl+Z that ends a file one value short is no value of its own.
      {Column(199) + "\x1A",
       "\nINSUFFICIENT DATA, YOU ARE MISSING  1  RESULTS\n"
       "\nTHERE WERE ONLY  199 DATA\n"},
  };
  for (const auto& [bytes, lines] : cases) {
    folder_.Write("dat.dat", bytes);
    transcript_.TakeText();
    EXPECT_EQ(Run(GoodKeys()), 0);
    EXPECT_EQ(transcript_.text(), OrganismQuestion(organisms_) + SpeciesCount(10) + kCorrect +
                                      TestQuestion(tests_) + TestCount(20) + kCorrect +
                                      ProbabilityQuestion(values_) + lines);
    EXPECT_FALSE(context_.group.has_value());
  }
}

// Puts one bad value first, in the middle and last among 126, with the others at the lower bound.
// The second text is how the value is shown: the zero before the point is dropped, a word reads as
// 0, a minus takes the place of the leading blank, and 1e39 is cut to the largest single-precision
// number.
TEST_P(OwnDatabaseTest, ValuesOutsideTheScaleEndTheRunInTheCurrentEditionOnly) {
  const std::pair<std::string, std::string> bad[] = {
      {"12.5", " 12.5 "},         {"0", " 0 "},          {"word", " 0 "},
      {"9.991", " 9.991 "},       {"0.0099", " .0099 "}, {"-1", "-1 "},
      {"1e39", " 3.402823E+38 "},
  };
  for (const auto& [value, shown] : bad) {
    for (int position : {1, 60, 126}) {
      std::string bytes;
      for (int k = 1; k <= 126; ++k) bytes += (k == position ? value : "0.01") + "\r\n";
      folder_.Write("dat.dat", bytes);
      transcript_.TakeText();
      context_.group.reset();
      const std::string before = OrganismQuestion(organisms_) + SpeciesCount(42) + kCorrect +
                                 TestQuestion(tests_) + TestCount(3) + kCorrect +
                                 ProbabilityQuestion(values_);
      // The edition without the check must load the same files as if nothing were wrong with them.
      if (ChecksOwnDatabaseValues(GetParam())) {
        EXPECT_EQ(Run(GoodKeys()), 0) << value;
        EXPECT_EQ(transcript_.text(),
                  before + "WRONG DATA FORMAT IN FILE " + values_ + "\n" + shown + "\n")
            << value << " at " << position;
        EXPECT_FALSE(context_.group.has_value());
      } else {
        EXPECT_EQ(Run(GoodKeys()), -1) << value;
        EXPECT_EQ(transcript_.text(), GoodRun()) << value << " at " << position;
      }
    }
  }
}

// 0.01 and 9.99 belong to the scale. The first 63 values end in a comma, so the two halves join
// without merging a value.
TEST_P(OwnDatabaseTest, TheBoundsThemselvesPass) {
  folder_.Write("dat.dat", Values(63, "0.01") + Values(63, "9.99"));
  EXPECT_EQ(Run(GoodKeys()), -1);
  EXPECT_EQ(transcript_.text(), GoodRun());
}

TEST_P(OwnDatabaseTest, ChoosingTheOwnDatabaseTwiceStartsAfresh) {
  EXPECT_EQ(Run(GoodKeys()), -1);
  context_.group.reset();
  transcript_.TakeText();
  folder_.Write("org2.dat", Lines("Other ", 5));
  folder_.Write("dat2.dat", Values(15, "2.5"));
  const std::string organisms = folder_.File("org2.dat");
  const std::string values = folder_.File("dat2.dat");
  EXPECT_EQ(Run(organisms + "\ny" + tests_ + "\ny" + values + "\n"), -1);
  EXPECT_EQ(transcript_.text(), OrganismQuestion(organisms) + SpeciesCount(5) + kCorrect +
                                    TestQuestion(tests_) + TestCount(3) + kCorrect +
                                    ProbabilityQuestion(values) + kComplete + kLoading);
  ASSERT_TRUE(context_.group.has_value());
  EXPECT_EQ(context_.group->database.species_count, 5);
  EXPECT_EQ(context_.group->database.probabilities.Get(5, 3), 2.5f);
}

INSTANTIATE_TEST_SUITE_P(BothEditions, OwnDatabaseTest,
                         ::testing::Values(Edition::kTalvorx2, Edition::kTalvorx),
                         ::testing::PrintToStringParamName());

}  // namespace
}  // namespace talvorx
