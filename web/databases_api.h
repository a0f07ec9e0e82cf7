// DatabasesApi answers GET /api/databases (every database served: its id, title, counts and the
// SHA-256 of each file, with the program that serves them) and GET /api/databases/ID (the test
// names in order, as the files hold them, and the species names). The texts are made once.
#ifndef TALVORX_WEB_DATABASES_API_H_
#define TALVORX_WEB_DATABASES_API_H_

#include <map>
#include <string>
#include <string_view>

#include "edition/edition.h"
#include "web/http_exchange.h"
#include "web/served_databases.h"

namespace talvorx {

class DatabasesApi {
 public:
  DatabasesApi(const ServedDatabases& databases, Edition edition);

  Response List() const;
  // 404 for an id that names no database.
  Response One(std::string_view id) const;

 private:
  std::string list_;
  std::map<std::string, std::string, std::less<>> by_id_;
};

}  // namespace talvorx

#endif  // TALVORX_WEB_DATABASES_API_H_
