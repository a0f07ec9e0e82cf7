/*
 * Turns an organism-name file, a test-name file and a probability file into a GroupDatabase. The
 * files are first copied whole into memory, then the counted names and values are taken from those
 * bytes, and last the matrix is filled and the test names are padded. The first fault ends the
 * chain and is returned, so LoadGroupDatabase assigns *database only when both phases have
 * succeeded. Organisms, tests and probabilities have index 0, 1 and 2 in the arrays of files,
 * names and bytes alike, and that order must stay the same in all three.
 */
#include "db/loader.h"

#include <algorithm>
#include <string>
#include <utility>

#include "db/catalogue.h"
#include "db/database_file.h"
#include "db/database_size.h"
#include "db/file_item_reader.h"
#include "db/file_lookup.h"
#include "text/utf8.h"

namespace talvorx {

namespace {

Fault PastEnd(const std::string& file) { return Fault{file, 0, 0, FaultKind::kPastEnd, ""}; }

std::optional<Fault> ReadWhole(const DatabaseFile& file, std::string* bytes) {
  // This check has to come before the path is dereferenced: an empty optional has no value to
  // read.
  if (!file.path) return Fault{file.name, 0, 0, FaultKind::kNameNotFound, ""};
  FileContents contents = ReadDatabaseFileUpTo(*file.path, file.largest_bytes);
  if (contents.fault) {
    // Named as the user or the catalogue names the file, not by the path it was read from.
    contents.fault->file = file.name;
    return contents.fault;
  }
  *bytes = std::move(contents.bytes);
  return std::nullopt;
}

// The loader's rule: a file that ends before the counts are read is "Input past end of file";
// the items themselves are not judged, so the reader is given no reporter and only its count
// of items read tells of the end.
bool ReadNames(std::string_view bytes, int count, std::vector<std::string>* names) {
  FileItemReader reader(FileItemReader::Kind::kNames, "", bytes, nullptr);
  // The vector has its full size before the first read, so after a failure its size does not tell
  // how many names were read.
  names->resize(static_cast<size_t>(count));
  for (std::string& name : *names) {
    if (!reader.ReadName(&name)) return false;
  }
  return true;
}

// Counts no database can have: below 1, or beyond what the 32-bit counts hold.
std::optional<Fault> CountsFault(int32_t species_count, int32_t test_count) {
  // Tested first, so the product below is only taken of positive counts.
  if (species_count < 1 || test_count < 1) {
    return Fault{"", 0, 0, FaultKind::kCounts,
                 "A group database needs at least one species and one test"};
  }
  // The species limit alone does not bound species times tests, so the product has its own limit.
  // ReadDatabaseItems narrows the same product to int once this check has passed.
  if (species_count > kLargestSpeciesCount ||
      ValueCountOf(species_count, test_count) > kLargestValueCount) {
    return Fault{"", 0, 0, FaultKind::kCounts,
                 "A group database holds at most " + std::to_string(kLargestSpeciesCount) +
                     " species and " + std::to_string(kLargestValueCount) + " values"};
  }
  return std::nullopt;
}

}  // namespace

DatabaseFiles NamedDatabaseFiles(const std::string& organism_file, const std::string& test_file,
                                 const std::string& probability_file) {
  // The path is set whether or not the file exists; a missing file shows only when ReadWhole reads
  // it.
  return {DatabaseFile{organism_file, std::filesystem::path(organism_file), kLargestOwnFileBytes},
          DatabaseFile{test_file, std::filesystem::path(test_file), kLargestOwnFileBytes},
          DatabaseFile{probability_file, std::filesystem::path(probability_file),
                       kLargestOwnFileBytes}};
}

DatabaseFiles CatalogueDatabaseFiles(int row) {
  const CatalogueEntry& entry = CatalogueRow(row);
  auto catalogue_file = [](std::string_view name) {
    // A search without result is not reported here: the empty path goes on to ReadWhole, which
    // makes the fault under the catalogue's spelling. The size limit stays at the default of
    // DatabaseFile.
    return DatabaseFile{std::string(name), FindCatalogueFile(name)};
  };
  return {catalogue_file(entry.organism_file), catalogue_file(entry.test_file),
          catalogue_file(entry.probability_file)};
}

std::optional<Fault> ReadDatabaseFiles(const DatabaseFiles& files, DatabaseTexts* texts) {
  for (size_t k = 0; k < files.size(); ++k) {
    texts->names[k] = files[k].name;
    // A fault at file k leaves the earlier files' bytes in *texts and the name of file k set, but
    // its bytes unchanged.
    if (auto fault = ReadWhole(files[k], &texts->bytes[k])) return fault;
  }
  return std::nullopt;
}

std::optional<Fault> ReadDatabaseFiles(const DatabaseFiles& files, int32_t species_count,
                                       int32_t test_count, DatabaseTexts* texts) {
  if (auto fault = CountsFault(species_count, test_count)) return fault;
  texts->species_count = species_count;
  texts->test_count = test_count;
  return ReadDatabaseFiles(files, texts);
}

std::optional<Fault> ReadDatabaseItems(const DatabaseTexts& texts, DatabaseItems* items) {
  // Checked again because texts filled without counts still hold 0 and 0 until the caller sets
  // them.
  if (auto fault = CountsFault(texts.species_count, texts.test_count)) return fault;
  if (!ReadNames(texts.bytes[0], texts.species_count, &items->species_names)) {
    return PastEnd(texts.names[0]);
  }
  if (!ReadNames(texts.bytes[1], texts.test_count, &items->test_names)) {
    return PastEnd(texts.names[1]);
  }
  FileItemReader values(FileItemReader::Kind::kValues, "", texts.bytes[2], nullptr);
  const int wanted = static_cast<int>(ValueCountOf(texts.species_count, texts.test_count));
  items->values.resize(static_cast<size_t>(wanted));
  // ReadValues returns how many values it read. With 2 species and 1 test, wanted is 2, so a file
  // holding one value gives 1 and is a fault; values beyond wanted are not looked at.
  if (values.ReadValues(items->values.data(), wanted) < wanted) {
    return PastEnd(texts.names[2]);
  }
  return std::nullopt;
}

GroupDatabase BuildGroupDatabase(DatabaseItems items, int32_t species_count, int32_t test_count,
                                 std::string_view pad_blanks) {
  GroupDatabase database;
  database.species_count = species_count;
  database.test_count = test_count;
  // Surplus names are dropped and lacking ones become empty, so both name lists match the counts.
  items.species_names.resize(static_cast<size_t>(species_count));
  items.test_names.resize(static_cast<size_t>(test_count));
  database.species_names = std::move(items.species_names);
  database.test_names = std::move(items.test_names);
  database.probabilities = ProbabilityMatrix(species_count, test_count);
  // Runs through the values row by row while i and j count from 1: with 2 species and 3 tests,
  // species 2 and test 1 get items.values[3]. Positions beyond the values read get 0.
  size_t next = 0;
  for (int i = 1; i <= species_count; ++i) {
    for (int j = 1; j <= test_count; ++j) {
      database.probabilities.Set(i, j, next < items.values.size() ? items.values[next] : 0.0f);
      ++next;
    }
  }
  // The longest name needs a pass of its own, since no name can be padded before the last one is
  // measured. Lengths are in characters, not bytes.
  database.longest_test_name = 0;
  for (const std::string& name : database.test_names) {
    database.longest_test_name = std::max(database.longest_test_name, CharacterCount(name));
  }
  // Padding comes from the blank text, so a name gains at most its length in blanks.
  for (std::string& name : database.test_names) {
    // With 25 pad blanks and a longest name of 40, a name of 10 characters lacks 30 but gains 25
    // and ends at 35; longest_test_name remains 40.
    name += FirstCharacters(pad_blanks, database.longest_test_name - CharacterCount(name));
  }
  return database;
}

std::optional<Fault> LoadGroupDatabase(const DatabaseFiles& files, int32_t species_count,
                                       int32_t test_count, std::string_view pad_blanks,
                                       GroupDatabase* database) {
  DatabaseTexts texts;
  if (auto fault = ReadDatabaseFiles(files, species_count, test_count, &texts)) return fault;
  DatabaseItems items;
  if (auto fault = ReadDatabaseItems(texts, &items)) return fault;
  *database = BuildGroupDatabase(std::move(items), species_count, test_count, pad_blanks);
  return std::nullopt;
}

}  // namespace talvorx
