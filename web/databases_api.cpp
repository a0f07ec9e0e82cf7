/*
 * Builds the JSON answers about the databases once, in the constructor, and serves them afterwards
 * as stored text. A request therefore costs a lookup at most, and a later change to the databases
 * would not show. Summary gives the fields that the list and a database's own answer share; the
 * latter adds the names of the tests and species.
 */
#include "web/databases_api.h"

#include <nlohmann/json.hpp>

#include "web/core_calls.h"
#include "web/json_response.h"

namespace talvorx {

namespace {

using json = nlohmann::ordered_json;

// Invalid UTF-8 in a title or name is replaced, where the default handler would throw while the
// answers are built.
std::string Dump(const json& value) {
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

json Summary(const ServedDatabase& served) {
  const GroupDatabase& database = served.opened.database;
  json sha256 = json::array();
  for (const std::string& digest : served.opened.sha256) {
    // A missing digest becomes null and is not skipped, so the other digests keep their positions
    // in the array.
    sha256.push_back(digest.empty() ? json(nullptr) : json(digest));
  }
  json summary = {{"id", served.id},
                  {"title", served.title},
                  {"species_count", database.species_count},
                  {"test_count", database.test_count},
                  {"sha256", sha256}};
  json priors = json::array();
  for (const auto& prior : served.priors) priors.push_back(prior->name);
  summary["priors"] = std::move(priors);
  // The answer names its source one way or the other: a row number above 0, or the files.
  if (served.opened.choice.row > 0) {
    summary["row"] = served.opened.choice.row;
  } else {
    summary["files"] = served.opened.choice.files;
  }
  return summary;
}

}  // namespace

DatabasesApi::DatabasesApi(const ServedDatabases& databases, Edition edition) {
  json list = json::array();
  for (const auto& served : databases.all()) {
    const GroupDatabase& database = served->opened.database;
    list.push_back(Summary(*served));
    json tests = json::array();
    // Tests are numbered from 1, so the loop includes test_count itself.
    for (int test = 1; test <= database.test_count; ++test) {
      tests.push_back(std::string(database.UnpaddedTestName(test)));
    }
    json one = Summary(*served);
    one["tests"] = std::move(tests);
    one["species"] = database.species_names;
    by_id_[served->id] = Dump(one);
  }
  // nlohmann's json reads a braced list of pairs that each start with a string as an object, not
  // as an array.
  list_ = Dump({{"program", ProgramText(edition)},
                {"perfect_score", HasPerfectScore(edition)},
                {"databases", std::move(list)}});
}

Response DatabasesApi::List() const { return JsonResponse(200, list_); }

Response DatabasesApi::One(std::string_view id) const {
  const auto found = by_id_.find(id);
  if (found == by_id_.end()) return ErrorResponse(404, "no database " + std::string(id));
  return JsonResponse(200, found->second);
}

}  // namespace talvorx
