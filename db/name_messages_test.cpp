/*
 * Compares the two message builders with exact expected text, first the empty-name wording for
 * both kinds and then a table of duplicate-name cases, so a change in wording, spacing or quoting
 * fails here.
 */
#include "db/name_messages.h"

#include <gtest/gtest.h>

#include <string>

namespace talvorx {
namespace {

TEST(NameMessagesTest, NameTheKindTheNameAndWhereItWasFirst) {
  EXPECT_EQ(EmptyNameMessage("species"), "empty species name");
  EXPECT_EQ(EmptyNameMessage("test"), "empty test name");
  // A row holds the four arguments in call order, then the whole message. The name is a
  // std::string so that the last row can build one of 300 characters.
  const struct {
    const char* kind;
    std::string name;
    const char* place_words;
    int place;
    std::string message;
  } cases[] = {
      {"species", "Alpha", "on line", 1, "duplicate species name \"Alpha\" (first on line 1)"},
      {"test", "Lactose", "on line", 3, "duplicate test name \"Lactose\" (first on line 3)"},
      {"test", "Urease", "in column", 12, "duplicate test name \"Urease\" (first in column 12)"},
      // The name as it stands, blanks and all, however long.
      {"species", " B  b ", "on line", 32767,
       "duplicate species name \" B  b \" (first on line 32767)"},
      {"species", std::string(300, 'x'), "on line", 2,
       "duplicate species name \"" + std::string(300, 'x') + "\" (first on line 2)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DuplicateNameMessage(c.kind, c.name, c.place_words, c.place), c.message);
  }
}

}  // namespace
}  // namespace talvorx
