/*
 * Runs OfferSpeciesList on a database holding just a count and names, with a fixed string of keys,
 * and checks the transcript and the number of keys left. The leftover keys show whether a pause
 * really consumed a key or merely printed its line.
 */
#include "dialogue/organism_list.h"

#include <gtest/gtest.h>

#include <string>

#include "console/transcript.h"
#include "tests/memory_keyboard.h"

namespace talvorx {
namespace {

std::string SpeciesName(int k) { return "Species number " + std::to_string(k); }

struct ListRun {
  std::string transcript;
  size_t keys_left;
};

ListRun RunList(int species_count, const std::string& keys) {
  Transcript transcript;
  MemoryKeyboard keyboard(keys);
  Console console(transcript, keyboard);
  GroupDatabase database;
  database.species_count = static_cast<int32_t>(species_count);
  for (int k = 1; k <= species_count; ++k) database.species_names.push_back(SpeciesName(k));
  OfferSpeciesList(console, database);
  return {transcript.text(), keyboard.keys_left()};
}

TEST(SpeciesListTest, AnythingButYesWritesNoList) {
  for (const char* key : {"n", "N", "\n", "1", "\x1b"}) {
    const ListRun run = RunList(42, key);
    EXPECT_EQ(run.transcript, "\n*WOULD YOU LIKE A LIST OF 42 SPECIES IN DATA BASE*? \n") << key;
    EXPECT_EQ(run.keys_left, 0u);
  }
}

TEST(SpeciesListTest, ListsEveryNameWithItsNumber) {
  const ListRun run = RunList(10, "Y");
  // The first line end closes the question, the second leaves an empty line above the list.
  std::string expected = "\n*WOULD YOU LIKE A LIST OF 10 SPECIES IN DATA BASE*? \n\n";
  for (int k = 1; k <= 10; ++k) {
    expected += ' ';
    expected += std::to_string(k);
    // One blank comes with the number's text and two from the list itself, as in " 1   Species
    // number 1".
    expected += "   ";
    expected += SpeciesName(k);
    expected += '\n';
  }
  EXPECT_EQ(run.transcript, expected);
}

TEST(SpeciesListTest, PausesAfterEveryTwentiethName) {
  const std::string pause = "HIT ANY KEY CONTINUE...\n";
  const std::pair<int, int> cases[] = {{19, 0}, {20, 1}, {40, 2}, {41, 2}, {434, 21}};
  for (const auto& [species, pauses] : cases) {
    // One key more than the pauses need: it must be left over.
    std::string keys = "y";
    // For 40 species this makes "yxxx": one key for the question, two for the pauses and one
    // spare.
    keys.append(pauses + 1, 'x');
    const ListRun run = RunList(species, keys);
    EXPECT_EQ(run.keys_left, 1u) << species;
    size_t found = 0;
    for (size_t at = run.transcript.find(pause); at != std::string::npos;
         at = run.transcript.find(pause, at + 1)) {
      ++found;
      const int after = static_cast<int>(found) * 20;
      // The name's line must end exactly where the pause begins: "Species number 20" and its line
      // end take 18 characters, so the pause starts 18 after the name does.
      EXPECT_EQ(run.transcript.rfind(SpeciesName(after) + "\n", at) + SpeciesName(after).size() + 1,
                at)
          << species << " species, pause " << found;
    }
    EXPECT_EQ(found, static_cast<size_t>(pauses)) << species;
    const bool ends_with_pause =
        run.transcript.size() >= pause.size() &&
        run.transcript.compare(run.transcript.size() - pause.size(), pause.size(), pause) == 0;
    // A pause also follows the last name when the count is a multiple of 20, so 20 and 40 end with
    // one, while 41 ends with a name.
    EXPECT_EQ(ends_with_pause, species % 20 == 0) << species;
  }
}

}  // namespace
}  // namespace talvorx
