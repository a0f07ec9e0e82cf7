#include "db/loader.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>

#include "console/run_end.h"
#include "console/text.h"
#include "db/catalogue.h"
#include "db/database_file.h"
#include "db/dos_text.h"
#include "db/file_lookup.h"
#include "db/item_reader.h"

namespace talvorx {

namespace {

// One of the three files: the name the reports use and where it is read from (none when a
// catalogue name was found in no folder).
struct DatabaseFile {
  std::string name;
  std::optional<std::filesystem::path> path;
};

[[noreturn]] void EndRunOnFileFailure(Console& console, const char* cause,
                                      const std::string& name) {
  const std::string report = std::string(cause) + ": " + name;
  if (console.column() != 1) console.EndLine();
  console.EndLine();
  console.Print(report);
  console.EndLine();
  throw DatabaseFileEnd(report, /*shown_on_console=*/true);
}

std::string ReadWhole(Console& console, const DatabaseFile& file) {
  if (!file.path) EndRunOnFileFailure(console, "File not found", file.name);
  FileContents contents = ReadDatabaseFile(*file.path);
  if (contents.status != FileStatus::kRead) {
    EndRunOnFileFailure(console, FileStatusText(contents.status), file.name);
  }
  return std::move(contents.bytes);
}

[[noreturn]] void EndRunPastEnd(Console& console, const std::string& name) {
  EndRunOnFileFailure(console, "Input past end of file", name);
}

void LoadFiles(SessionContext& context, const std::array<DatabaseFile, 3>& files,
               int16_t species_count, int16_t test_count) {
  Console& console = context.console;
  if (species_count < 1 || test_count < 1) {
    throw DatabaseFileEnd("A group database needs at least one species and one test");
  }
  // Step 1: the three files, in this order, each read whole and closed again.
  const std::string organism_bytes = ReadWhole(console, files[0]);
  const std::string test_bytes = ReadWhole(console, files[1]);
  const std::string probability_bytes = ReadWhole(console, files[2]);

  // Step 2: the tables, built aside and handed to the context only when complete.
  LoadedGroup group;
  GroupDatabase& database = group.database;
  database.species_count = species_count;
  database.test_count = test_count;
  database.probabilities = ProbabilityMatrix(species_count, test_count);
  group.scores.rows.assign(species_count, ScoreRow{});
  database.species_names.resize(species_count);
  group.results.results.assign(test_count, std::string());
  database.test_names.resize(test_count);

  console.EndLine();
  console.Print("*ONE MOMENT, LOADING DATA BASES*");
  console.EndLine();

  database.longest_test_name = 0;
  const std::string organism_text = NameFileText(FileText(organism_bytes));
  ItemReader organisms(organism_text);
  for (int i = 1; i <= species_count; ++i) {
    if (!organisms.ReadText(&database.species_names[i - 1])) EndRunPastEnd(console, files[0].name);
  }
  const std::string test_text = NameFileText(FileText(test_bytes));
  ItemReader tests(test_text);
  for (int j = 1; j <= test_count; ++j) {
    std::string& name = database.test_names[j - 1];
    if (!tests.ReadText(&name)) EndRunPastEnd(console, files[1].name);
    const int length = std::min(CharacterCount(name), 32767);
    if (length > database.longest_test_name) {
      database.longest_test_name = static_cast<int16_t>(length);
    }
  }
  ItemReader values(FileText(probability_bytes));
  for (int i = 1; i <= species_count; ++i) {
    for (int j = 1; j <= test_count; ++j) {
      float value;
      if (!values.ReadNumber(&value)) EndRunPastEnd(console, files[2].name);
      database.probabilities.Set(i, j, value);
    }
  }
  // Padding comes from the 25-blank text, so a name gains at most 25 blanks.
  for (std::string& name : database.test_names) {
    name += FirstCharacters(context.pad_blanks, database.longest_test_name - CharacterCount(name));
  }
  context.group = std::move(group);
}

}  // namespace

void LoadGroupDatabase(SessionContext& context, const std::string& organism_file,
                       const std::string& test_file, const std::string& probability_file,
                       int16_t species_count, int16_t test_count) {
  LoadFiles(context,
            {DatabaseFile{organism_file, std::filesystem::path(organism_file)},
             DatabaseFile{test_file, std::filesystem::path(test_file)},
             DatabaseFile{probability_file, std::filesystem::path(probability_file)}},
            species_count, test_count);
}

void LoadCatalogueGroup(SessionContext& context, int row) {
  const CatalogueEntry& entry = CatalogueRow(row);
  auto catalogue_file = [](std::string_view name) {
    return DatabaseFile{std::string(name), FindCatalogueFile(name)};
  };
  LoadFiles(context,
            {catalogue_file(entry.organism_file), catalogue_file(entry.test_file),
             catalogue_file(entry.probability_file)},
            entry.species_count, entry.test_count);
}

}  // namespace talvorx
