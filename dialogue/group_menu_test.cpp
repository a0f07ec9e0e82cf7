/*
 * Drives ChooseGroup with scripted keys and compares the chosen row, the exact transcript and the
 * number of keys left over. RunMenu does this for all but two tests, one of which needs a screen
 * grid and the other an expected RunEnd. The expected transcripts are put together from the prompt
 * strings below and the typed answers, in the order the questions are asked. A change to a prompt,
 * a blank or a line break in the menu therefore shows up in many cases at once.
 */
#include "dialogue/group_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "console/screen_grid.h"
#include "console/transcript.h"
#include "db/catalogue.h"
#include "run/run_end.h"
#include "tests/memory_keyboard.h"

namespace talvorx {
namespace {

// The whole menu as the transcript shows it, up to the prompt of the typed entry.
const std::string kMenu =
    "\n"
    "GROUP NO.  MICROORGANISMS\n"
    "---------  --------------\n"
    "(1)-->     Enterobacteriaceae\n"
    "\n"
    "(2)-->     Vibrio,Aeromonas,Neisseriaceae,Pseudomonas(enteric tests),\n"
    "           Alcaligenes,Achromobacter,Flavobacterium,Chromobacterium\n"
    "           Pasteurella,Brucella,Bordetella,Cardiobacterium,Eikenella\n"
    "\n"
    "(3)-->     Pseudomonas(non-enteric tests)\n"
    "\n"
    "(4)-->     Unknown gram-negative (Groups 1-3 simultaneously)\n"
    "\n"
    "(5)-->     Gram positive facultatives & aerobes(Bacillus,\n"
    "           Streptococcus,Lactobacillus,Leuconostoc)\n"
    "\n"
    "(6)-->     Anaerobic Bacteria\n"
    "\n"
    "(7)-->     Actinomycetales(Streptomyces,Mycobacterium,Corynebacterium\n"
    "           Listeria,Rothia,Arachnia,Bacterionema,Erysipelothrix)\n"
    "\n"
    "(8)-->     Yeasts(clinical & non-clinical)\n"
    "\n"
    "(9)-->     Your Own Data Base\n"
    "\n"
    "*YOUR GROUP NUMBER*--> ? ";

const std::string kRefusal = "\n*PLEASE ENTER A NUMBER FROM 1-9\n";
// Each question starts with the line break AskSubMenu prints first and ends with the "? " of the
// typed entry. A second line is indented by seven blanks.
const std::string kLactic =
    "\n*ENTER 1) Streptococcus, 2) Bacillus, 3), Lactobacillus,\n"
    "       4) Leuconostoc, 5) Unknown lactic acid bacterium* ? ";
const std::string kAnaerobe =
    "\n*ENTER 1) coccus, 2) G- rod, 3) G+ nonsporing rod,\n"
    "       4) G+ sporing rod, 5) spirochaete, 6)Sulfate reducer ? ";
const std::string kActinomycete = "\n*ENTER 1) Streptomyces, 2) Mycobacterium, 3) coryneform* ? ";
const std::string kSource = "\n*ENTER 1) Animal or 2) Plant isolate* ? ";
const std::string kYeast = "\n*ENTER 1) Clinical, 2) Non-clinical* ? ";

// keys_left shows whether the menu stopped reading at the right answer: a skipped question would
// leave keys behind.
struct MenuRun {
  GroupChoice choice;
  std::string transcript;
  size_t keys_left;
};

// The keys must lead to a valid choice. If they run out first, RunEnd leaves this function and no
// MenuRun is returned.
MenuRun RunMenu(const std::string& keys) {
  Transcript transcript;
  MemoryKeyboard keyboard(keys);
  Console console(transcript, keyboard);
  MenuRun run;
  run.choice = ChooseGroup(console);
  run.transcript = transcript.text();
  run.keys_left = keyboard.keys_left();
  return run;
}

TEST(GroupMenuTest, MenuLinesStandAtTheirColumns) {
  ScreenGrid screen;
  MemoryKeyboard keyboard("1\n");
  Console console(screen, keyboard);
  ChooseGroup(console);
  // The 26 menu lines and the line break of the entry scroll the first three lines off the
  // 24-row text area: row 1 holds menu line 4.
  EXPECT_EQ(screen.TrimmedRow(1), "(1)-->     Enterobacteriaceae");
  // A label of 6 characters and 5 blanks put the group text at column 12, the same column to which
  // continuation lines are tabbed.
  EXPECT_EQ(screen.Cell(1, 12), "E");
  EXPECT_EQ(screen.Cell(4, 12), "A");   // continuation line of group 2
  EXPECT_EQ(screen.Cell(12, 12), "S");  // continuation line of group 5
  EXPECT_EQ(screen.TrimmedRow(21), "(9)-->     Your Own Data Base");
  EXPECT_EQ(screen.TrimmedRow(23), "*YOUR GROUP NUMBER*--> ? 1");
  EXPECT_EQ(screen.TrimmedRow(24), "");
}

// Every answer in keys ends with a line feed, the Enter key.
struct PathCase {
  std::string keys;
  int row;
  std::string questions;  // what follows the menu, typed answers included
};

TEST(GroupMenuTest, EveryMenuPathReachesItsRow) {
  // The sum is rounded, not the answer: 2.5 in group 7 gives 15+2.5 = 17.5 and so row 18, where
  // rounding 2.5 first would give 17. That answer also skips the isolate question, which only an
  // answer of exactly 3 brings up. Likewise 1.5 for yeasts gives 20.5 and row 20.
  const PathCase cases[] = {
      {"1\n", 1, "1\n"},
      {"2\n", 2, "2\n"},
      {"3\n", 3, "3\n"},
      {"4\n", 4, "4\n"},
      {"5\n1\n", 5, "5\n" + kLactic + "1\n"},
      {"5\n2\n", 6, "5\n" + kLactic + "2\n"},
      {"5\n3\n", 7, "5\n" + kLactic + "3\n"},
      {"5\n4\n", 8, "5\n" + kLactic + "4\n"},
      {"5\n5\n", 9, "5\n" + kLactic + "5\n"},
      {"6\n1\n", 10, "6\n" + kAnaerobe + "1\n"},
      {"6\n2\n", 11, "6\n" + kAnaerobe + "2\n"},
      {"6\n3\n", 12, "6\n" + kAnaerobe + "3\n"},
      {"6\n4\n", 13, "6\n" + kAnaerobe + "4\n"},
      {"6\n5\n", 14, "6\n" + kAnaerobe + "5\n"},
      {"6\n6\n", 15, "6\n" + kAnaerobe + "6\n"},
      {"7\n1\n", 16, "7\n" + kActinomycete + "1\n"},
      {"7\n2\n", 17, "7\n" + kActinomycete + "2\n"},
      {"7\n3\n1\n", 18, "7\n" + kActinomycete + "3\n" + kSource + "1\n"},
      {"7\n3\n2\n", 19, "7\n" + kActinomycete + "3\n" + kSource + "2\n"},
      {"8\n1\n", 20, "8\n" + kYeast + "1\n"},
      {"8\n2\n", 21, "8\n" + kYeast + "2\n"},
      // Fractions: the group and the row are rounded half to even in single precision.
      {"1.5\n", 2, "1.5\n"},
      {"4.5\n", 4, "4.5\n"},
      {"4.6\n5\n", 9, "4.6\n" + kLactic + "5\n"},
      {"5\n2.5\n", 6, "5\n" + kLactic + "2.5\n"},
      {"5\n3.5\n", 8, "5\n" + kLactic + "3.5\n"},
      {"7\n2.5\n", 18, "7\n" + kActinomycete + "2.5\n"},
      {"8.5\n1.5\n", 20, "8.5\n" + kYeast + "1.5\n"},
      {"7\n3\n1.5\n", 18, "7\n" + kActinomycete + "3\n" + kSource + "1.5\n"},
      {"&H2\n", 2, "&H2\n"},
      {"3abc\n", 3, "3abc\n"},
  };
  for (const PathCase& c : cases) {
    const MenuRun run = RunMenu(c.keys);
    EXPECT_FALSE(run.choice.own_database) << c.keys;
    EXPECT_EQ(run.choice.catalogue_row, c.row) << c.keys;
    // Comparing the whole transcript also proves that no refusal was printed and no question was
    // asked twice.
    EXPECT_EQ(run.transcript, kMenu + c.questions) << c.keys;
    EXPECT_EQ(run.keys_left, 0u) << c.keys;
  }
}

// The catalogue keeps each row's answers as data, for listings: typed into the menu they choose
// that row.
TEST(GroupMenuTest, TheCatalogueAnswersOfEveryRowChooseThatRow) {
  // Ties the catalogue's data to the menu's arithmetic, so that a change to either one alone fails
  // here.
  for (int row = 1; row <= kCatalogueRows; ++row) {
    std::string keys(CatalogueRow(row).menu_answers);
    // Blanks separate the stored answers, so "7 3 1" becomes three entries. The last answer has no
    // blank after it and gets its line feed below.
    std::replace(keys.begin(), keys.end(), ' ', '\n');
    keys += '\n';
    const MenuRun run = RunMenu(keys);
    EXPECT_EQ(run.choice.catalogue_row, row) << keys;
    EXPECT_EQ(run.keys_left, 0u) << keys;
  }
}

TEST(GroupMenuTest, NineAndValuesThatRoundToNineChooseTheOwnDatabase) {
  // 9.4 rounds down to 9 and 8.6 up to it. No further question follows, so one entry uses up the
  // keys.
  for (const char* keys : {"9\n", "9.4\n", "8.6\n"}) {
    const MenuRun run = RunMenu(keys);
    EXPECT_TRUE(run.choice.own_database) << keys;
    EXPECT_EQ(run.keys_left, 0u) << keys;
  }
}

TEST(GroupMenuTest, RefusedGroupNumbersBringTheWholeMenuAgain) {
  // The lower limit is tested before rounding, so 0.9 is refused although it would round to 1. The
  // upper limit is tested after it: 9.5 lies halfway and goes to the even 10. An entry without a
  // number counts as 0, and "1 1" is not taken as 1.
  for (const char* refused :
       {"", "abc", "0", "-2", "10", "9.5", "0.9", "11", "1 1", "1e999", "1e-50"}) {
    // The valid 2 after the refused entry lets the menu return.
    const MenuRun run = RunMenu(std::string(refused) + "\n2\n");
    EXPECT_EQ(run.choice.catalogue_row, 2) << refused;
    // ReadEntry trims the echo of blanks only; these entries are echoed as typed.
    EXPECT_EQ(run.transcript, kMenu + refused + "\n" + kRefusal + kMenu + "2\n") << refused;
  }
}

// An answer worth 0, such as an empty line or "x", repeats the question without a word; any other
// value outside the range gets the message first. Only the current question is repeated, never the
// group menu.
TEST(GroupMenuTest, SubMenusAskAgainSilentlyOrWithTheirMessage) {
  struct SubMenuCase {
    std::string keys;
    int row;
    std::string questions;
  };
  // The limits apply to the unrounded answer. 5.2 is refused although it would round to 5, and 2.5
  // for yeasts would give 19+2.5 = 21.5, hence row 22, past the catalogue's last row.
  const SubMenuCase cases[] = {
      {"5\n6\n1\n", 5, "5\n" + kLactic + "6\n*PLEASE ENTER A NUMBER FROM 1-5*\n" + kLactic + "1\n"},
      {"5\n5.2\n0.5\n5\n", 9,
       "5\n" + kLactic + "5.2\n*PLEASE ENTER A NUMBER FROM 1-5*\n" + kLactic +
           "0.5\n*PLEASE ENTER A NUMBER FROM 1-5*\n" + kLactic + "5\n"},
      {"6\n\n0\nx\n2\n", 11,
       "6\n" + kAnaerobe + "\n" + kAnaerobe + "0\n" + kAnaerobe + "x\n" + kAnaerobe + "2\n"},
      {"6\n7\n6\n", 15,
       "6\n" + kAnaerobe + "7\n*PLEASE ENTER A NUMBER FROM 1-6*\n" + kAnaerobe + "6\n"},
      {"7\n4\n-1\n1\n", 16,
       "7\n" + kActinomycete + "4\n*PLEASE ENTER A NUMBER FROM 1-3*\n" + kActinomycete +
           "-1\n*PLEASE ENTER A NUMBER FROM 1-3*\n" + kActinomycete + "1\n"},
      {"7\n3\n3\n2\n", 19,
       "7\n" + kActinomycete + "3\n" + kSource + "3\n*PLEASE ENTER A 1 OR 2*\n" + kSource + "2\n"},
      {"8\n2.5\n\n2\n", 21,
       "8\n" + kYeast + "2.5\n*PLEASE ENTER A 1 OR 2*\n" + kYeast + "\n" + kYeast + "2\n"},
  };
  for (const SubMenuCase& c : cases) {
    const MenuRun run = RunMenu(c.keys);
    EXPECT_EQ(run.choice.catalogue_row, c.row) << c.keys;
    EXPECT_EQ(run.transcript, kMenu + c.questions) << c.keys;
  }
}

TEST(GroupMenuTest, MenuNeverEndsOnItsOwnWithoutAValidAnswer) {
  Transcript transcript;
  // The 0 brings the menu again and the 5 leads to the lactic question. There 9 is out of range,
  // not a way back to group 9, so the question waits for a key that never comes.
  MemoryKeyboard keyboard("0\n5\n9\n");
  Console console(transcript, keyboard);
  try {
    ChooseGroup(console);
    ADD_FAILURE() << "the menu returned without a valid lactic answer";
  } catch (const RunEnd& end) {
    EXPECT_EQ(end.exit_status, 1);  // the end of the scripted keys
  }
}

}  // namespace
}  // namespace talvorx
