// ServedDatabases are the databases the server answers with, opened once at its start and then
// only read, by every request and thread at once: each with its id ("row-N", "files-K"), its
// title, where it came from, the scorer made for it, the ranker of its next tests and the priors
// for the specimen offered for it, each with its own scorer.
#ifndef TALVORX_WEB_SERVED_DATABASES_H_
#define TALVORX_WEB_SERVED_DATABASES_H_

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "edition/edition.h"
#include "ident/next_tests.h"
#include "ident/score.h"
#include "source/database_source.h"
#include "web/core_calls.h"
#include "web/serve_options.h"

namespace talvorx {

// A prior for the specimen as serve --prior NAME=ID:FILE reads it.
struct ServedPrior {
  std::string name;
  std::string file;                       // as named on the command line
  std::string sha256;                     // of the file as read; empty when it could not be taken
  std::unique_ptr<IsolateScorer> scorer;  // the database's, with the prior's weights
};

struct ServedDatabase {
  std::string id;     // "row-1"; "files-2" for the second --files
  std::string title;  // "Row 1: Enterobacteriaceae (menu 1)", "STPORG.dat, STPTES.dat, STPDAT.dat"
  OpenedDatabase opened;  // with where it came from
  std::unique_ptr<IsolateScorer> scorer;
  std::unique_ptr<NextTestRanker> ranker;
  std::vector<std::unique_ptr<ServedPrior>> priors;  // in command-line order

  // The prior of that name; none when there is none.
  const ServedPrior* FindPrior(std::string_view name) const;
};

class ServedDatabases {
 public:
  // sources are those of the command line; each must open, or *error names the first that
  // does not. Without sources, every catalogue row that is installed, those that do not open
  // skipped with a line each in *warnings; *error when none is left.
  static std::optional<ServedDatabases> Open(const std::vector<DatabaseChoice>& sources,
                                             Edition edition, std::vector<std::string>* warnings,
                                             std::string* error);

  // Reads each prior's table for its database, checked as identify --prior checks it. Returns
  // the faults, one line each ("FILE:LINE: error: ..."); the priors are added only without any.
  std::vector<std::string> AddPriors(const std::vector<ServedPriorChoice>& choices,
                                     Edition edition);

  const std::vector<std::unique_ptr<ServedDatabase>>& all() const { return databases_; }
  // The database of that id; none when there is none.
  const ServedDatabase* Find(std::string_view id) const;

 private:
  std::vector<std::unique_ptr<ServedDatabase>> databases_;
};

}  // namespace talvorx

#endif  // TALVORX_WEB_SERVED_DATABASES_H_
