/*
 * Checks the record from its text up to the code that obeys it. The first tests write a record
 * into a temporary folder and read it back, whole or damaged; the next two show that reading a
 * database file and looking one up in several folders both respect it. The last covers the hidden
 * files reported when no record is present. Most share one sample record of two files.
 */
#include "db/replacement_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/database_file.h"
#include "db/file_lookup.h"
#include "tests/test_folder.h"

namespace talvorx {
namespace {

namespace fs = std::filesystem;

// One entry has a backup and the other has none, so both shapes an entry can take pass through the
// text.
ReplacementRecord RowOneRecord() {
  ReplacementRecord record;
  record.entries.push_back({"CLNORG.dat", ".CLNORG.dat.new", ".CLNORG.dat.old"});
  record.entries.push_back({"CLNTES.dat", ".CLNTES.dat.new", ""});
  return record;
}

TEST(ReplacementRecord, NamesTheFilesItsTextHoldsInAnyLetterCase) {
  TestFolder folder;
  folder.Write(std::string(kReplacementRecordName), ReplacementRecordText(RowOneRecord()));
  const FolderRecord found = ReadReplacementRecord(folder.path());
  ASSERT_TRUE(found.present);
  ASSERT_FALSE(found.unreadable);
  ASSERT_EQ(found.record.entries.size(), 2u);
  EXPECT_EQ(found.record.entries[0].backup, ".CLNORG.dat.old");
  EXPECT_EQ(found.record.entries[1].backup, "");
  EXPECT_TRUE(found.Names("CLNORG.dat"));
  EXPECT_TRUE(found.Names("clntes.DAT"));
  EXPECT_FALSE(found.Names("CLNDAT.dat"));
  // A folder that does not exist counts as having no record, not as having an unreadable one.
  EXPECT_FALSE(ReadReplacementRecord(folder.path() / "missing").present);
}

TEST(ReplacementRecord, OneThatCannotBeUnderstoodNamesEveryFile) {
  const std::string whole = ReplacementRecordText(RowOneRecord());
  // In turn: no heading, a wrong heading, a last line without its line end, a name with a slash in
  // it, and a "replace" line with no "new" line after it. The last two follow a good record, so
  // one bad entry spoils the whole.
  const std::string texts[] = {"", "some other file\n", whole.substr(0, whole.size() - 1),
                               whole + "replace a/b\nnew x\n", whole + "replace LONE.dat\n"};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    TestFolder folder;
    folder.Write(std::string(kReplacementRecordName), text);
    const FolderRecord found = ReadReplacementRecord(folder.path());
    EXPECT_TRUE(found.unreadable);
    EXPECT_TRUE(found.Names("ANYTHING.dat"));
  }
}

TEST(ReplacementRecord, AFileItNamesIsNotReadWhetherItIsThereOrNot) {
  TestFolder folder;
  folder.Write("CLNORG.dat", "Alpha\r\n");
  folder.Write("CLNDAT.dat", "5\r\n");
  folder.Write(std::string(kReplacementRecordName), ReplacementRecordText(RowOneRecord()));
  // CLNTES.dat was never written to the folder, yet its fault is the half-finished replacement and
  // not a missing file.
  for (const char* name : {"CLNORG.dat", "CLNTES.dat"}) {
    const FileContents read = ReadDatabaseFile(folder.path() / name);
    ASSERT_TRUE(read.fault.has_value()) << name;
    EXPECT_EQ(read.fault->kind, FaultKind::kHalfReplaced) << name;
    EXPECT_EQ(read.fault->message,
              "run any import into " + folder.path().string() + " to put the old files back");
  }
  EXPECT_FALSE(ReadDatabaseFile(folder.path() / "CLNDAT.dat").fault.has_value());
}

// The lookup returns a path in the first folder although no such file is there. It is the later
// read of that path that refuses, so the user hears about the record instead of silently getting
// the second folder's file.
TEST(ReplacementRecord, TheCatalogueLookupStopsAtAFolderWhoseRecordNamesTheFile) {
  TestFolder first, second;
  second.Write("CLNTES.dat", "Indole\r\n");
  second.Write("CLNDAT.dat", "5\r\n");
  first.Write(std::string(kReplacementRecordName), ReplacementRecordText(RowOneRecord()));
  const std::vector<fs::path> folders = {first.path(), second.path()};
  // Missing from the first folder, yet the second one's file belongs to another set.
  const auto tests = FindCatalogueFile("CLNTES.dat", folders);
  ASSERT_TRUE(tests.has_value());
  EXPECT_EQ(tests->parent_path(), first.path());
  const FileContents refused = ReadDatabaseFile(*tests);
  ASSERT_TRUE(refused.fault.has_value());
  EXPECT_EQ(refused.fault->kind, FaultKind::kHalfReplaced);
  // A file the record does not name is looked for further on, as ever.
  EXPECT_EQ(FindCatalogueFile("CLNDAT.dat", folders), second.path() / "CLNDAT.dat");
}

TEST(ReplacementRecord, LeftoversAreTheHiddenCopiesOfTheFileAndARecordsDraft) {
  TestFolder folder;
  // Four hidden-looking or similar names must stay out: "toolong7" has eight characters and "a-b"
  // three where six are needed, one belongs to CLNTES.dat, and the last lacks the leading dot. The
  // draft alone is no record, so it does not hold back the list.
  for (const char* name : {"CLNORG.dat", ".CLNORG.dat.new", ".CLNORG.dat.old", ".CLNORG.dat.aB3xY9",
                           ".CLNORG.dat.aB3xY9~", ".talvorx-replacing.new", ".CLNORG.dat.toolong7",
                           ".CLNORG.dat.a-b", ".CLNTES.dat.old", "CLNORG.dat.old"}) {
    folder.Write(name, "");
  }
  EXPECT_EQ(
      LeftoverNames(folder.path() / "CLNORG.dat"),
      (std::vector<std::string>{".CLNORG.dat.aB3xY9", ".CLNORG.dat.aB3xY9~", ".CLNORG.dat.new",
                                ".CLNORG.dat.old", ".talvorx-replacing.new"}));
}

}  // namespace
}  // namespace talvorx
