#include "source/database_source.h"

#include <algorithm>
#include <utility>

#include "check/checked_files.h"
#include "check/control_names.h"
#include "check/database_check.h"
#include "db/catalogue.h"
#include "db/catalogue_listing.h"
#include "db/loader.h"
#include "db/own_count.h"
#include "source/file_digest.h"
#include "text/utf8.h"

namespace talvorx {

namespace {

// The blanks the dialogue pads test names from.
const std::string kPadBlanks(kPadBlankCount, ' ');

void TakeDigests(const DatabaseTexts& texts, std::array<std::string, 3>* digests) {
  if (digests == nullptr) return;
  for (size_t k = 0; k < texts.bytes.size(); ++k) {
    (*digests)[k] = Sha256Hex(texts.bytes[k]).value_or("");
  }
}

std::optional<std::string> LoadOwnFiles(const std::array<std::string, 3>& names, Edition edition,
                                        GroupDatabase* database,
                                        std::array<std::string, 3>* digests) {
  // The counts are taken from the files themselves, once they are read.
  DatabaseTexts texts;
  if (auto fault = ReadDatabaseFiles(NamedDatabaseFiles(names[0], names[1], names[2]), &texts)) {
    return FileFaultReport(*fault);
  }
  TakeDigests(texts, digests);
  DatabaseItems items;
  // The command line's counts are 32-bit: the dialogue's limit of 16 bits does not apply here.
  const CountLimits& limits = kCommandLineLimits;
  items.species_names = CountNames(texts.bytes[0], limits.species);
  if (items.species_names.empty()) {
    return names[0] + ": no names, or more than " + std::to_string(limits.species);
  }
  items.test_names = CountNames(texts.bytes[1], limits.tests);
  if (items.test_names.empty()) {
    return names[1] + ": no names, or more than " + std::to_string(limits.tests);
  }
  const int32_t species_count = static_cast<int32_t>(items.species_names.size());
  const int32_t test_count = static_cast<int32_t>(items.test_names.size());
  const int64_t wanted = ValueCountOf(species_count, test_count);
  ValueCount count = CountValues(texts.bytes[2], wanted, limits.values, edition);
  if (!count.usable) {
    return names[2] + (wanted > limits.values
                           ? ": " + std::to_string(species_count) + " species x " +
                                 std::to_string(test_count) + " tests need more than " +
                                 std::to_string(limits.values) + " values"
                           : std::string(": no values"));
  }
  // The check's first error is the fault: every item the check calls one (an item that is not
  // a number all through, "9..5", "nan" or "0x5", an empty item, a value the edition refuses),
  // a file that ends before the counts' values, an empty name. TALVORX tests no values: it takes
  // even a value of 0 or 10 as it stands.
  CheckInput check;
  check.names = names;
  check.bytes = std::move(texts.bytes);
  check.edition = edition;
  check.with_notes = false;
  const bool values_tested = ChecksOwnDatabaseValues(edition);
  std::optional<std::string> file_error;
  CheckDatabaseFiles(check, [&](const Finding& finding) {
    if (finding.severity != Severity::kError || (finding.about_value && !values_tested)) {
      return true;
    }
    file_error = FindingLine(check, finding);
    return false;
  });
  if (file_error) return *file_error;
  items.values = std::move(count.values);
  *database = BuildGroupDatabase(std::move(items), species_count, test_count, kPadBlanks);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> OpenDatabase(const DatabaseChoice& choice, Edition edition,
                                        bool with_digests, OpenedDatabase* opened) {
  opened->choice = choice;
  opened->edition = edition;
  std::array<std::string, 3>* digests = with_digests ? &opened->sha256 : nullptr;
  GroupDatabase* database = &opened->database;
  if (choice.row == 0) {
    // The files' names are the user's and the names in them anything: the terminal sees no
    // control character of theirs.
    std::optional<std::string> fault = LoadOwnFiles(choice.files, edition, database, digests);
    if (fault) *fault = SafeText(*fault);
    return fault;
  }
  const CatalogueEntry& entry = CatalogueRow(choice.row);
  DatabaseTexts texts;
  DatabaseItems items;
  std::optional<Fault> fault = ReadDatabaseFiles(CatalogueDatabaseFiles(choice.row),
                                                 entry.species_count, entry.test_count, &texts);
  if (!fault) fault = ReadDatabaseItems(texts, &items);
  if (fault) return CatalogueFaultText(*fault, true);
  TakeDigests(texts, digests);
  *database =
      BuildGroupDatabase(std::move(items), entry.species_count, entry.test_count, kPadBlanks);
  return std::nullopt;
}

DatabaseFiles FilesToCheck(const DatabaseChoice& choice, Edition edition, CheckInput* input) {
  input->edition = edition;
  if (choice.row == 0) {
    return NamedDatabaseFiles(choice.files[0], choice.files[1], choice.files[2]);
  }
  const CatalogueEntry& entry = CatalogueRow(choice.row);
  input->counted_from_names = false;
  input->species_count = entry.species_count;
  input->test_count = entry.test_count;
  return CatalogueDatabaseFiles(choice.row);
}

std::optional<std::string> NameWithControlCharacters(const OpenedDatabase& opened) {
  const GroupDatabase& database = opened.database;
  const auto holds = [](const std::string& name) { return HoldsControlCharacter(name); };
  const bool in_species =
      std::any_of(database.species_names.begin(), database.species_names.end(), holds);
  if (!in_species && std::none_of(database.test_names.begin(), database.test_names.end(), holds)) {
    return std::nullopt;
  }
  CheckInput input;
  const DatabaseFiles files = FilesToCheck(opened.choice, opened.edition, &input);
  // The check gives the name's line; a file that can no longer be read is named without one.
  Finding finding{Severity::kWarning, in_species ? kOrganismFile : kTestFile, 0,
                  ControlCharacterMessage(in_species ? "species" : "test")};
  DatabaseTexts texts;
  if (!ReadDatabaseFiles(files, &texts)) {
    input.names = texts.names;
    input.bytes = std::move(texts.bytes);
    if (auto found = FirstNameWithControlCharacters(input)) finding = std::move(*found);
  }
  std::string where = files[static_cast<size_t>(finding.file)].name + ":";
  if (finding.line > 0) where += std::to_string(finding.line) + ":";
  return SafeText(where + " " + finding.message);
}

}  // namespace talvorx
