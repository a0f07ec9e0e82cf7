/*
 * Opens the databases the server answers with and reads the priors offered for them. Open takes
 * either the sources it is given, where one fault fails the whole call, or the installed catalogue
 * rows, where a faulty row costs only a warning; both ways go through OpenOne, which hands over a
 * complete ServedDatabase or none. AddPriors works on what Open has gathered, so it comes after
 * it. The two lookups scan their lists and return pointers that the lists keep owning.
 */
#include "web/served_databases.h"

#include "db/catalogue.h"
#include "db/catalogue_row_state.h"
#include "db/database_file.h"
#include "db/file_lookup.h"
#include "ident/log_weights.h"
#include "source/file_digest.h"
#include "table/prior_weights.h"
#include "table/table_fault.h"

namespace talvorx {

namespace {

std::string Title(const DatabaseChoice& source) {
  // Row 0 marks a choice made by files, titled by its three names; other values are looked up as
  // catalogue rows.
  if (source.row == 0) return source.files[0] + ", " + source.files[1] + ", " + source.files[2];
  const CatalogueEntry& entry = CatalogueRow(source.row);
  return "Row " + std::to_string(source.row) + ": " + std::string(entry.title) + " (menu " +
         std::string(entry.menu_answers) + ")";
}

// The database of source with its id, or the fault that keeps it from opening.
std::optional<std::string> OpenOne(const DatabaseChoice& source, std::string id, Edition edition,
                                   std::unique_ptr<ServedDatabase>* served) {
  // Built aside and moved into *served only at the end, so a fault leaves the caller's pointer as
  // it was.
  auto database = std::make_unique<ServedDatabase>();
  if (auto fault = OpenServedDatabase(source, edition, &database->opened)) return fault;
  database->id = std::move(id);
  database->title = Title(source);
  // The scorer and the ranker are made from opened.database, so both must wait until the opening
  // has succeeded.
  database->scorer = std::make_unique<IsolateScorer>(database->opened.database, edition);
  database->ranker = std::make_unique<NextTestRanker>(database->opened.database);
  *served = std::move(database);
  return std::nullopt;
}

}  // namespace

std::optional<ServedDatabases> ServedDatabases::Open(const std::vector<DatabaseChoice>& sources,
                                                     Edition edition,
                                                     std::vector<std::string>* warnings,
                                                     std::string* error) {
  ServedDatabases served;
  int files_given = 0;
  for (const DatabaseChoice& source : sources) {
    // Only sources given by files advance the counter: row 3 and then two sets of files get
    // "row-3", "files-1" and "files-2".
    const std::string id = source.row > 0 ? "row-" + std::to_string(source.row)
                                          : "files-" + std::to_string(++files_given);
    std::unique_ptr<ServedDatabase> database;
    if (auto fault = OpenOne(source, id, edition, &database)) {
      *error = *fault;
      return std::nullopt;
    }
    served.databases_.push_back(std::move(database));
  }
  // Given sources replace the catalogue: its rows are looked at only when there are none, and only
  // then can *warnings gain a line.
  if (!sources.empty()) return served;
  const std::vector<std::filesystem::path> folders = CatalogueFolders();
  for (int row = 1; row <= kCatalogueRows; ++row) {
    // A row none of whose files is here is simply not installed; any other state is a fault
    // worth a warning, which the loader words.
    if (InspectCatalogueRow(row, folders).install == RowInstall::kMissing) continue;
    DatabaseChoice source;
    source.row = row;
    std::unique_ptr<ServedDatabase> database;
    if (auto fault = OpenOne(source, "row-" + std::to_string(row), edition, &database)) {
      warnings->push_back("row " + std::to_string(row) + " is not served: " + *fault);
      continue;
    }
    served.databases_.push_back(std::move(database));
  }
  if (served.databases_.empty()) {
    *error = "no catalogue row is installed here: give --row N or --files ORG TES DAT";
    return std::nullopt;
  }
  return served;
}

std::vector<std::string> ServedDatabases::AddPriors(const std::vector<ServedPriorChoice>& choices,
                                                    Edition edition) {
  std::vector<std::string> faults;
  // Priors wait here with their database until every choice has been read, so that one fault
  // leaves all the databases unchanged.
  std::vector<std::pair<ServedDatabase*, std::unique_ptr<ServedPrior>>> read;
  for (const ServedPriorChoice& choice : choices) {
    ServedDatabase* database = nullptr;
    for (const auto& served : databases_) {
      if (served->id == choice.database) database = served.get();
    }
    if (database == nullptr) {
      faults.push_back(std::string(ProgramName(edition)) + ": --prior " + choice.name +
                       ": no database " + choice.database);
      // A bad choice is passed over rather than ending the loop, so one call reports the faults of
      // all choices.
      continue;
    }
    const FileContents contents = ReadDatabaseFile(choice.file);
    if (contents.fault) {
      faults.push_back(std::string(ProgramName(edition)) + ": " +
                       FaultKindText(contents.fault->kind) + ": " + choice.file);
      continue;
    }
    const SpeciesPrior prior =
        ReadSpeciesPrior(contents.bytes, database->opened.database, std::nullopt);
    // One table can give several faults, and each becomes a line of its own.
    for (const Fault& fault : prior.faults) faults.push_back(TableFaultLine(choice.file, fault));
    if (!prior.faults.empty()) continue;
    auto served = std::make_unique<ServedPrior>();
    served->name = choice.name;
    served->file = choice.file;
    served->sha256 = Sha256Hex(contents.bytes).value_or("");
    // The same database and edition as the plain scorer's, but with the logs of this prior's
    // weights.
    served->scorer = std::make_unique<IsolateScorer>(database->opened.database, edition,
                                                     LogWeights(prior.weights));
    read.emplace_back(database, std::move(served));
  }
  if (!faults.empty()) return faults;
  // Reached only without faults; the order of choices carries over to each database's list.
  for (auto& [database, prior] : read) database->priors.push_back(std::move(prior));
  return faults;
}

const ServedPrior* ServedDatabase::FindPrior(std::string_view name) const {
  for (const auto& prior : priors) {
    if (prior->name == name) return prior.get();
  }
  return nullptr;
}

const ServedDatabase* ServedDatabases::Find(std::string_view id) const {
  for (const auto& database : databases_) {
    if (database->id == id) return database.get();
  }
  return nullptr;
}

}  // namespace talvorx
