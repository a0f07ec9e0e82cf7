// Database files written on the original platform: names in code page 437 and the Ctrl+Z end
// mark load and display exactly as the same files written in UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "db/loader.h"
#include "dialogue/result_entry.h"
#include "ident/score.h"
#include "report/diagnosis_report.h"
#include "tests/report_session.h"
#include "tests/test_folder.h"
#include "text/utf8.h"

namespace talvorx {
namespace {

struct Encoding {
  const char* name;
  std::string u_umlaut;
  std::string sharp_s;
  std::string e_acute;
};

const Encoding kCodePage437{"code page 437", "\x81", "\xE1", "\x82"};
const Encoding kUtf8{"UTF-8", "\xC3\xBC", "\xC3\x9F", "\xC3\xA9"};

// Loads a two-species, three-test database written in the encoding, identifies one isolate
// and returns the session with its screen and transcript.
LoadedGroup IdentifyWithEncoding(const Encoding& encoding, TestSession* session) {
  TestFolder folder;
  // 39 characters as the screen shows them.
  const std::string long_name = "Candida gr" + encoding.u_umlaut + "n-gro" + encoding.sharp_s +
                                " caf" + encoding.e_acute + " strain 123456789";
  const std::string organisms = folder.Write("org", long_name + "\r\nPlain species\r\n\x1A");
  const std::string tests = folder.Write("tes", encoding.u_umlaut + "rease\r\n" + encoding.e_acute +
                                                    "thanol\r\n" + encoding.sharp_s +
                                                    "eta-glucosidase\r\n\x1A"
                                                    "junk after the end mark");
  const std::string values = folder.Write("dat", "1,9,9.9\r\n5,5,0.1\r\n\x1A");
  LoadedGroup group;
  const std::optional<Fault> fault =
      LoadGroupDatabase(NamedDatabaseFiles(organisms, tests, values), 2, 3,
                        std::string(kPadBlankCount, ' '), &group.database);
  EXPECT_FALSE(fault.has_value()) << FileFaultReport(*fault);
  SessionOptions options;
  EnterResults(session->console, group.database, &group.results, &options);
  ScoreAndReport(*session, &group, options.evaluate_missing_tests);
  return group;
}

const std::string kKeys = "nn\n+\n-\n+\nk";

TEST(DosFilesTest, CodePage437NamesShowLikeTheirUtf8Spelling) {
  TestSession cp437(Edition::kTalvorx2, kKeys);
  const LoadedGroup cp437_group = IdentifyWithEncoding(kCodePage437, &cp437);
  TestSession utf8(Edition::kTalvorx2, kKeys);
  const LoadedGroup utf8_group = IdentifyWithEncoding(kUtf8, &utf8);

  const GroupDatabase& database = cp437_group.database;
  EXPECT_EQ(database.SpeciesName(1).substr(0, 13), "Candida gr\xC3\xBCn");
  EXPECT_EQ(CharacterCount(database.SpeciesName(1)), 39);
  EXPECT_EQ(database.test_names, utf8_group.database.test_names);
  EXPECT_EQ(cp437.Text(), utf8.Text());

  const std::string& text = cp437.Text();
  // The 39-character name keeps its score in column 40 of its own line.
  EXPECT_NE(text.find(database.SpeciesName(1) + "0.798"), std::string::npos) << text;
  // The test-line pictures show four characters of each name.
  EXPECT_NE(text.find("\n\xC3\xBCrea    0.100    -\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n\xC3\xA9tha    0.900    +\n"), std::string::npos) << text;
  // The horizontal form lines the prompts up in characters, not bytes.
  EXPECT_NE(text.find("\n\xC3\xBCrease            ? +\n"), std::string::npos) << text;
}

TEST(DosFilesTest, TheScoreStaysInColumn40OnTheScreen) {
  TestSession session(Edition::kTalvorx2, kKeys);
  IdentifyWithEncoding(kCodePage437, &session);
  bool found = false;
  for (int row = 1; row <= 24; ++row) {
    if (session.screen.Row(row).starts_with("Candida gr\xC3\xBCn")) {
      found = true;
      EXPECT_EQ(session.screen.Cell(row, 39), "9");
      EXPECT_EQ(session.screen.Cell(row, 40), "0");
      EXPECT_EQ(session.screen.Cell(row, 44), "8");
    }
  }
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace talvorx
