// ServedDatabases are the databases the server answers with, opened once at its start and then
// only read, by every request and thread at once: each with its id ("row-N", "files-K"), its
// title, where it came from and the scorer made for it.
#ifndef TALVORX_WEB_SERVED_DATABASES_H_
#define TALVORX_WEB_SERVED_DATABASES_H_

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "edition/edition.h"
#include "ident/score.h"
#include "source/database_source.h"
#include "web/core_calls.h"

namespace talvorx {

struct ServedDatabase {
  std::string id;     // "row-1"; "files-2" for the second --files
  std::string title;  // "Row 1: Enterobacteriaceae (menu 1)", "STPORG.dat, STPTES.dat, STPDAT.dat"
  OpenedDatabase opened;  // with where it came from
  std::unique_ptr<IsolateScorer> scorer;
};

class ServedDatabases {
 public:
  // sources are those of the command line; each must open, or *error names the first that
  // does not. Without sources, every catalogue row that is installed, those that do not open
  // skipped with a line each in *warnings; *error when none is left.
  static std::optional<ServedDatabases> Open(const std::vector<DatabaseChoice>& sources,
                                             Edition edition, std::vector<std::string>* warnings,
                                             std::string* error);

  const std::vector<std::unique_ptr<ServedDatabase>>& all() const { return databases_; }
  // The database of that id; none when there is none.
  const ServedDatabase* Find(std::string_view id) const;

 private:
  std::vector<std::unique_ptr<ServedDatabase>> databases_;
};

}  // namespace talvorx

#endif  // TALVORX_WEB_SERVED_DATABASES_H_
